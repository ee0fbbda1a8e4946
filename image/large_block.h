#pragma once
// Blocks the size of an image. Each is asked of the system as untouched pages, and one of
// kLargeBlockBytes or more is backed by large pages where the system has them (Linux's
// transparent huge pages), before anything is written into it: a block filled once then
// takes a few hundred page faults instead of tens of thousands.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmuta::image {

constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// Gives bytes room for count bytes (its capacity; its size is left as it is), asking for
// large pages when count is kLargeBlockBytes or more and the room is new. New room for a
// large block is rounded up to whole large pages, which costs no memory that is not written
// and lets a block a little larger take the room later. Throws std::bad_alloc as reserve
// does.
void ReserveLargeBlock(std::vector<std::uint8_t>& bytes, std::size_t count);

}  // namespace pixmuta::image
