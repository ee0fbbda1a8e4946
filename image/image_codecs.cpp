#include "image/image_codecs.h"

#include "image/jpeg_codec.h"
#include "image/png_codec.h"

namespace pixmuta::image {

std::optional<ReadFormat> ReadFormatOf(const std::uint8_t* bytes, std::size_t count) {
  if (IsPngData(bytes, count)) return ReadFormat::kPng;
  if (IsJpegData(bytes, count)) return ReadFormat::kJpeg;
  return std::nullopt;
}

DecodedImage DecodeImage(ReadFormat format, const std::vector<std::uint8_t>& bytes) {
  switch (format) {
    case ReadFormat::kPng: return DecodePng(bytes);
    case ReadFormat::kJpeg: return DecodeJpeg(bytes);
  }
  return DecodedImage{};
}

}  // namespace pixmuta::image
