#pragma once
// Image bytes through standard input and output, in binary mode on every system.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmuta::cli {

// Standard input, read as far as its reader asks.
class StandardInputReader {
 public:
  StandardInputReader();
  // Appends to bytes until it holds total bytes or standard input ends; false on a read
  // error. Throws std::bad_alloc when memory runs out.
  bool ReadUpTo(std::vector<std::uint8_t>& bytes, std::size_t total);
};

// Whether standard output is a terminal, where an image's bytes would be garbage.
bool StandardOutputIsTerminal();

// Whether standard input is a terminal, where nobody types an image.
bool StandardInputIsTerminal();

// Writes and flushes the bytes; false when standard output refuses them.
bool WriteStandardOutput(const std::vector<std::uint8_t>& bytes);

}  // namespace pixmuta::cli
