#include "image/image_codecs.h"

#include "image/bmp_file.h"
#include "image/gif_codec.h"
#include "image/jpeg_codec.h"
#include "image/messages.h"
#include "image/png_codec.h"
#include "image/pnm_file.h"
#include "image/tiff_codec.h"
#include "image/webp_codec.h"

namespace pixmuta::image {

bool ImageSink::Begin(std::int64_t width, std::int64_t height) {
  image_ = NewImage24(width, height);
  if (!image_) return false;
  stride_ = std::size_t(ImageStride(*image_));
  rows_ = image_->data() + kHeadersSize;
  height_ = height;
  return true;
}

// The top row is the last one stored.
std::uint8_t* ImageSink::Row(std::int64_t y) {
  return rows_ + std::size_t(height_ - 1 - y) * stride_;
}

std::optional<ReadFormat> ReadFormatOf(const std::uint8_t* bytes, std::size_t count) {
  if (IsPngData(bytes, count)) return ReadFormat::kPng;
  if (IsJpegData(bytes, count)) return ReadFormat::kJpeg;
  if (IsBmpData(bytes, count)) return ReadFormat::kBmp;
  if (IsPnmData(bytes, count)) return ReadFormat::kPnm;
  if (IsGifData(bytes, count)) return ReadFormat::kGif;
  if (IsTiffData(bytes, count)) return ReadFormat::kTiff;
  if (IsWebpData(bytes, count)) return ReadFormat::kWebp;
  return std::nullopt;
}

DecodeResult HandOver(DecodedImage decoded, RowSink& sink) {
  DecodeResult result;
  result.problem = std::move(decoded.problem);
  result.outOfMemory = decoded.outOfMemory;
  result.losses = decoded.losses;
  result.message = decoded.message;
  result.ok = decoded.image != nullptr;
  if (result.ok) sink.Adopt(std::move(decoded.image));
  return result;
}

DecodeResult DecodeImage(ReadFormat format, ByteSource& source, RowSink& sink) {
  DecodeResult result;
  switch (format) {
    case ReadFormat::kPng: result = DecodePng(source, sink); break;
    case ReadFormat::kJpeg: result = DecodeJpeg(source, sink); break;
    case ReadFormat::kBmp: result = DecodeBmp(source, sink); break;
    case ReadFormat::kPnm: result = DecodePnm(source, sink); break;
    case ReadFormat::kGif: result = DecodeGif(source, sink); break;
    case ReadFormat::kTiff: result = DecodeTiff(source, sink); break;
    case ReadFormat::kWebp: result = DecodeWebp(source, sink); break;
  }
  if (!result.ok && result.message == nullptr) {
    result.message = result.outOfMemory ? kOutOfMemoryMessage : kCannotOpenMessage;
  }
  return result;
}

DecodedImage DecodeImage(ReadFormat format, const std::vector<std::uint8_t>& bytes) {
  BufferSource source(bytes);
  return DecodeImage(format, source);
}

DecodedImage DecodeImage(ReadFormat format, ByteSource& source) {
  ImageSink sink;
  DecodeResult result = DecodeImage(format, source, sink);
  DecodedImage decoded;
  if (result.ok) decoded.image = sink.Take();
  decoded.problem = std::move(result.problem);
  decoded.outOfMemory = result.outOfMemory;
  decoded.losses = result.losses;
  decoded.message = result.message;
  return decoded;
}

bool EncodeImage(const ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                 std::string& problem, int jpegQuality, int threads) {
  switch (format) {
    case WriteFormat::kBmp: return EncodeBmp(image, bytes, problem);
    case WriteFormat::kPpm: return EncodePnm(image, false, bytes, problem, threads);
    case WriteFormat::kPgm: return EncodePnm(image, true, bytes, problem, threads);
    case WriteFormat::kPng: return EncodePng(image, bytes, problem);
    case WriteFormat::kJpeg: return EncodeJpeg(image, jpegQuality, bytes, problem);
    case WriteFormat::kWebp: return EncodeWebp(image, bytes, problem);
  }
  return false;
}

bool EncodeImageTaking(ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                       std::string& problem, int jpegQuality, int threads) {
  if (format == WriteFormat::kBmp) return TakeBmpBytes(image, bytes, problem);
  return EncodeImage(image, format, bytes, problem, jpegQuality, threads);
}

}  // namespace pixmuta::image
