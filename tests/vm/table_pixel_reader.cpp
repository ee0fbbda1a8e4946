/*
 * Serves pixel reads from a fixed table and records what was asked and answered. Read builds its
 * log line as it goes: first the code and the raw argument bits, then the outcome, which is
 * refused, outside or the level. Each of its three exits hands the line to Note before returning,
 * so failed calls are logged and counted too.
 */
#include "table_pixel_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "vm/error_text.h"
#include "vm/op_codes.h"

namespace pixmuta::vm::test {

const TablePixel kPixelTable[kTableWidth * kTableHeight] = {
    {0, 0, 0},     {255, 255, 255}, {12, 34, 56}, {200, 100, 50}, {1, 2, 3},     {128, 64, 32},
    {90, 180, 45}, {7, 77, 177},    {254, 0, 99}, {33, 66, 99},   {250, 5, 125}, {18, 36, 72},
};

namespace {

constexpr int kMaxArgs = kOperandCount;

std::uint64_t FirstBytes(const void* arg) {
  // A number is a double; a text buffer holds at least kTextSize bytes.
  std::uint64_t bits = 0;
  // Copying the bytes avoids reading a text buffer through a double or integer pointer, which
  // alignment and aliasing rules forbid.
  std::memcpy(&bits, arg, sizeof bits);
  return bits;
}

int Channel(std::uint32_t code) {
  switch (code) {
    case kRedPixelCode: return 0;
    case kGreenPixelCode: return 1;
    case kBluePixelCode: return 2;
    default: return -1;
  }
}

}  // namespace

int TablePixelReader::Read(std::uint32_t code, const void* const* args, double* result,
                           char* errorText) {
  std::string entry;
  int count = 0;
  double position[2] = {};
  char line[64];
  std::snprintf(line, sizeof line, "%u(", static_cast<unsigned>(code));
  entry += line;
  // A null pointer ends the list early; a full list has no null, so the count has to stop the
  // loop.
  while (count < kMaxArgs && args[count] != nullptr) {
    const std::uint64_t bits = FirstBytes(args[count]);
    if (count < 2) std::memcpy(&position[count], &bits, sizeof bits);
    std::snprintf(line, sizeof line, " %016llx", static_cast<unsigned long long>(bits));
    entry += line;
    ++count;
  }
  entry += " ) ";
  const int channel = Channel(code);
  if (channel < 0 || count != 2) {
    entry += "refused\n";
    Note(entry);
    SetError(errorText, "pixel code %u with %d arguments", static_cast<unsigned>(code), count);
    return 0;
  }
  const double x = std::trunc(position[0]);
  const double y = std::trunc(position[1]);
  // Written as a negated test so that NaN, which fails each comparison, is refused before the cast
  // to int. Truncation comes first: 3.9 reads column 3, and -0.5 becomes -0 and reads column 0.
  if (!(x >= 0 && x < kTableWidth && y >= 0 && y < kTableHeight)) {
    entry += "outside\n";
    Note(entry);
    SetError(errorText, "pixel outside the table");
    return 0;
  }
  // Position (1, 2) gives 2 * 4 + 1 = 9, the pixel {33, 66, 99}, so a green read answers 66.
  const TablePixel& pixel = kPixelTable[static_cast<int>(y) * kTableWidth + static_cast<int>(x)];
  const int levels[3] = {pixel.r, pixel.g, pixel.b};
  *result = levels[channel];
  std::snprintf(line, sizeof line, "%d\n", levels[channel]);
  entry += line;
  Note(entry);
  return 1;
}

void TablePixelReader::Note(const std::string& entry) {
  ++calls;
  // The size is tested before appending, so an entry is never cut and the last one may end past
  // the limit.
  if (log.size() < kLogLimit) log += entry;
}

}  // namespace pixmuta::vm::test
