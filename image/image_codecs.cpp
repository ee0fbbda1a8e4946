/*
 * Routes whole-file bytes to the codec of their format. For bytes of unknown kind, ReadFormatOf
 * comes first and its answer, if there is one, goes to DecodeImage. On the writing side
 * EncodeImageTaking handles BMP itself and hands the other formats on to EncodeImage.
 */
#include "image/image_codecs.h"

#include "image/bmp_file.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "image/pnm_file.h"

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
  // Reached only with a value outside the enumerators; the result then has no image and an empty
  // problem.
  return DecodedImage{};
}

bool EncodeImage(const ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                 std::string& problem) {
  switch (format) {
    case WriteFormat::kBmp: return EncodeBmp(image, bytes, problem);
    // The flag selects grey PGM output when true, colour PPM when false.
    case WriteFormat::kPpm: return EncodePnm(image, false, bytes, problem);
    case WriteFormat::kPgm: return EncodePnm(image, true, bytes, problem);
    case WriteFormat::kPng: return EncodePng(image, bytes, problem);
  }
  return false;
}

bool EncodeImageTaking(ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                       std::string& problem) {
  if (format == WriteFormat::kBmp) return TakeBmpBytes(image, bytes, problem);
  return EncodeImage(image, format, bytes, problem);
}

}  // namespace pixmuta::image
