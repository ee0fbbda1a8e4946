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

// The pixel of image 0 (the table) or image 1 (a smaller image of the table's pixels in
// reverse order) at a truncated position, or null outside.
const TablePixel* ImagePixel(int image, double x, double y) {
  const int width = image == 0 ? kTableWidth : kOtherTableWidth;
  const int height = image == 0 ? kTableHeight : kOtherTableHeight;
  if (!(x >= 0 && x < width && y >= 0 && y < height)) return nullptr;
  const int index = static_cast<int>(y) * width + static_cast<int>(x);
  return &kPixelTable[image == 0 ? index : kTableWidth * kTableHeight - 1 - index];
}

// The image a truncated number names, or -1.
int ImageNumber(double number) {
  const double n = std::trunc(number);
  return n == 0 ? 0 : n == 1 ? 1 : -1;
}

}  // namespace

int TablePixelReader::Read(std::uint32_t code, const void* const* args, double* result,
                           char* errorText) {
  std::string entry;
  int count = 0;
  double numbers[3] = {};
  char line[64];
  std::snprintf(line, sizeof line, "%u(", static_cast<unsigned>(code));
  entry += line;
  while (count < kMaxArgs && args[count] != nullptr) {
    const std::uint64_t bits = FirstBytes(args[count]);
    if (count < 3) std::memcpy(&numbers[count], &bits, sizeof bits);
    std::snprintf(line, sizeof line, " %016llx", static_cast<unsigned long long>(bits));
    entry += line;
    ++count;
  }
  entry += " ) ";
  if ((code == kImageWidthCode || code == kImageHeightCode) && count == 1) {
    const int image = ImageNumber(numbers[0]);
    if (image < 0) {
      entry += "no image\n";
      Note(entry);
      SetError(errorText, "no such image");
      return 0;
    }
    const bool wide = code == kImageWidthCode;
    const int size = image == 0 ? (wide ? kTableWidth : kTableHeight)
                                : (wide ? kOtherTableWidth : kOtherTableHeight);
    *result = size;
    std::snprintf(line, sizeof line, "%d\n", size);
    entry += line;
    Note(entry);
    return 1;
  }
  const int channel = Channel(code);
  if (channel < 0 || count < 2 || count > 3) {
    entry += "refused\n";
    Note(entry);
    SetError(errorText, "pixel code %u with %d arguments", static_cast<unsigned>(code), count);
    return 0;
  }
  const int image = count == 3 ? ImageNumber(numbers[2]) : 0;
  const TablePixel* pixel =
      image < 0 ? nullptr : ImagePixel(image, std::trunc(numbers[0]), std::trunc(numbers[1]));
  if (pixel == nullptr) {
    entry += "outside\n";
    Note(entry);
    SetError(errorText, "pixel outside the table");
    return 0;
  }
  const int levels[3] = {pixel->r, pixel->g, pixel->b};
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
