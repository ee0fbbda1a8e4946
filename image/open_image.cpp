#include "image/open_image.h"

#include <utility>

#include "image/bmp_file.h"
#include "image/file_name.h"
#include "image/jpeg_file.h"
#include "image/messages.h"
#include "image/pnm_file.h"
#include "image/wic_decode.h"

namespace pixmuta::image {

namespace {

OpenedImage Failure(const char* message) { return OpenedImage{nullptr, message}; }

OpenedImage OpenBmp(const std::filesystem::path& path) {
  BmpReadResult read = ReadBmpWithMessage(path);
  if (!read.image) return Failure(read.message);
  if (IsCompressed(*read.image)) return Failure(kCompressedMessage);
  const ImageLosses losses = BmpLosses(*read.image);
  ImagePtr image = ConvertTo24Bit(std::move(read.image));
  if (!image) return Failure(kOutOfMemoryMessage);
  return OpenedImage{std::move(image), nullptr, losses};
}

OpenedImage OpenPnm(const std::filesystem::path& path) {
  PnmOpening opened = OpenPnmImage(path);
  if (!opened.readable) return Failure(kCannotOpenMessage);
  if (!opened.image) return Failure(kOutOfMemoryMessage);
  ImageLosses losses;
  losses.reducedFromBits = opened.reducedFromBits;
  return OpenedImage{std::move(opened.image), nullptr, losses};
}

bool HasOwnExtension(const std::filesystem::path& path) {
  return HasExtension(path, ".bmp") || HasExtension(path, ".ppm") || HasExtension(path, ".pgm");
}

}  // namespace

OpenedImage OpenImageFile(const std::filesystem::path& path) {
  if (IsBmpFile(path)) return OpenBmp(path);
  if (IsPnmFile(path)) return OpenPnm(path);
  if (HasOwnExtension(path)) return Failure(kCannotOpenMessage);
  OpenedImage jpeg;
  if (OpenJpegFile(path, jpeg)) return jpeg;
#ifdef _WIN32
  WicDecoded decoded = DecodeWicFile(path);
  OpenedImage opened{std::move(decoded.image), decoded.message, decoded.losses};
  if (!opened.image && decoded.format != nullptr) {
    opened.problem = std::string("the ") + decoded.format + " cannot be read: " + decoded.reason;
  }
  return opened;
#else
  return Failure(kCannotOpenMessage);
#endif
}

}  // namespace pixmuta::image
