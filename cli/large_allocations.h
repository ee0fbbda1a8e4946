#pragma once
// How the C library keeps the large blocks pixmuta-cli frees.

namespace pixmuta::cli {

// Makes every block of a megabyte or more a mapping of its own, given back to the system
// when it is freed, so that a batch's jobs, each on some thread with an arena of its own,
// do not leave the buffers of the files they have done held there. Natively (glibc) only.
void ReturnLargeBlocksWhenFreed();

}  // namespace pixmuta::cli
