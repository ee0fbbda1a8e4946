#include "filter/filter_pixel_reader.h"

namespace pixmuta::filter {
namespace {

// The byte of the channel within a pixel's three bytes (blue, green, red).
int ChannelByte(std::uint16_t code) {
  switch (code) {
    case kRedPixelCode: return 2;
    case kGreenPixelCode: return 1;
    case kBluePixelCode: return 0;
    default: return -1;
  }
}

// Truncates toward zero and tells whether the value lies in 0..limit-1; a NaN or a value
// far outside never converts.
bool ToIndex(double value, int limit, int& index) {
  if (!(value > -1.0 && value < static_cast<double>(limit))) return false;
  index = static_cast<int>(value);
  return true;
}

}  // namespace

FilterPixelReader::FilterPixelReader(const image::ImageBuffer& source)
    : FilterPixelReader(image::ViewPixels(source)) {}

FilterPixelReader::FilterPixelReader(const image::PixelView& rows) : rows_(rows) {
  ExposeRows(vm::PixelRows{rows_.StoredRows(), rows_.Width(), rows_.Height(), rows_.Stride()});
}

int FilterPixelReader::Read(std::uint32_t code, const void* const* args, double* result,
                            char* /*errorText*/) {
  const int channel = ChannelByte(static_cast<std::uint16_t>(code & 0xFFFF));
  if (channel < 0) return 1;
  if (args == nullptr || args[0] == nullptr || args[1] == nullptr || result == nullptr) return 0;
  int x = 0;
  int y = 0;
  if (!ToIndex(*static_cast<const double*>(args[0]), rows_.Width(), x)) return 0;
  if (!ToIndex(*static_cast<const double*>(args[1]), rows_.Height(), y)) return 0;
  const std::uint8_t* pixel = rows_.Row(y) + 3 * std::size_t(x);
  *result = pixel[channel];
  return 1;
}

}  // namespace pixmuta::filter
