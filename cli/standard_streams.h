#pragma once
// Image bytes through standard input and output, in binary mode on every system.

#include <cstdint>
#include <vector>

namespace pixmuta::cli {

// Everything standard input holds, up to its end; false on a read error or when it holds
// more than an image may occupy.
bool ReadStandardInput(std::vector<std::uint8_t>& bytes);
// Writes and flushes the bytes; false when standard output refuses them.
bool WriteStandardOutput(const std::vector<std::uint8_t>& bytes);

}  // namespace pixmuta::cli
