#pragma once
// What the fuzz targets share: a folder of this process for the files they read, and the
// input split into lines.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pixmuta::fuzz {

// A folder of this process under the temporary folder, made on first use and removed when
// the process exits normally.
const std::filesystem::path& ScratchFolder();
// Writes bytes to name in the scratch folder and returns its path.
std::filesystem::path WriteScratch(const std::string& name, const std::uint8_t* data,
                                   std::size_t size);
// The input cut at each newline into at most limit lines (the last keeps the rest).
std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size, std::size_t limit);

}  // namespace pixmuta::fuzz
