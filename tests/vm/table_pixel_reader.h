#pragma once
// A PixelReader that answers R, G and B from a small table of pixels, fails outside it, and
// keeps a log of every call, so that two runs can be compared call by call. As image 1 of
// R(x, y, n), G(x, y, n), B(x, y, n), width(n) and height(n) it has a smaller image of the
// table's pixels in reverse order; other numbers name no image.

#include <cstdint>
#include <string>

#include "vm/exec_code.h"

namespace pixmuta::vm::test {

constexpr int kTableWidth = 4;
constexpr int kTableHeight = 3;
constexpr int kOtherTableWidth = 3;
constexpr int kOtherTableHeight = 2;

struct TablePixel {
  int r, g, b;
};

// Row by row from the top left.
extern const TablePixel kPixelTable[kTableWidth * kTableHeight];

class TablePixelReader : public PixelReader {
 public:
  int Read(std::uint32_t code, const void* const* args, double* result, char* errorText) override;

  // One line per call: the code, the first eight bytes behind each argument pointer in hex
  // (a number's bits, or the start of a text) and what the call answered; the first calls
  // only, up to kLogLimit bytes, so that a loop reading until the step limit stays small.
  std::string log;
  long calls = 0;  // every call, those past the log's limit too

 private:
  static constexpr std::size_t kLogLimit = 1 << 16;
  void Note(const std::string& entry);
};

}  // namespace pixmuta::vm::test
