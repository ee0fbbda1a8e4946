#pragma once
// Writing a whole file so that a failure never leaves the old one damaged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace pixmuta::image {

// Writes count bytes to a new file beside path, flushed to disk, and then moves it over
// path in one step, keeping an existing target's permissions. The new file is created
// under a name of its own ("NAME.XXXXXXXXXXXXXXXX.saving", never an existing file), so
// writers of one target at the same moment each write a whole file of their own and the
// last to move wins. false when any step fails (the target is not a writable regular file,
// the folder refuses the new file, the disk is full); the old file is then as it was.
bool WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                        std::size_t count);
// The same, with why set to the system's error of the step that failed (ENOSPC for a full
// disk) when the system told one, and cleared otherwise.
bool WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                        std::size_t count, std::error_code& why);

}  // namespace pixmuta::image
