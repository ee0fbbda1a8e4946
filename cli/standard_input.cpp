#include "cli/standard_input.h"

#include <memory>
#include <new>

#include "cli/standard_streams.h"
#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/stream_extent.h"

namespace pixmuta::cli {
namespace {

StreamRead Refused(const char* message) { return StreamRead{false, StreamFormat::kBmp, message}; }

enum class FirstBytes { kTooFew, kImage, kNoImage };

// The format the first bytes announce: kTooFew (with wanted set) while more are needed to
// tell, kNoImage when they are no image's of a known format.
FirstBytes TellFormat(const std::vector<std::uint8_t>& bytes, StreamFormat& format,
                      std::size_t& wanted) {
  if (bytes.empty()) {
    wanted = 1;
    return FirstBytes::kTooFew;
  }
  switch (bytes[0]) {
    case 'P': format = StreamFormat::kPnm; return FirstBytes::kImage;
    case 0x89: format = StreamFormat::kPng; return FirstBytes::kImage;
    case 0xFF: format = StreamFormat::kJpeg; return FirstBytes::kImage;
    case 'B':
      if (bytes.size() < 2) {
        wanted = 2;
        return FirstBytes::kTooFew;
      }
      format = StreamFormat::kBmp;
      return bytes[1] == 'M' ? FirstBytes::kImage : FirstBytes::kNoImage;
    default: return FirstBytes::kNoImage;
  }
}

std::unique_ptr<image::StreamExtentFinder> FinderFor(StreamFormat format) {
  switch (format) {
    case StreamFormat::kBmp: return image::NewBmpExtentFinder();
    case StreamFormat::kPnm: return image::NewPnmExtentFinder();
    case StreamFormat::kPng: return image::NewPngExtentFinder();
    case StreamFormat::kJpeg: return image::NewJpegExtentFinder();
  }
  return nullptr;
}

StreamRead ReadImage(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  StandardInputReader input;
  StreamFormat format = StreamFormat::kBmp;
  std::size_t wanted = 0;
  FirstBytes told;
  while ((told = TellFormat(bytes, format, wanted)) == FirstBytes::kTooFew) {
    if (!input.ReadUpTo(bytes, wanted)) return Refused(image::kCannotOpenMessage);
    if (bytes.size() < wanted) return Refused(image::kCannotOpenMessage);
  }
  if (told == FirstBytes::kNoImage) return Refused(image::kCannotOpenMessage);

  std::unique_ptr<image::StreamExtentFinder> finder = FinderFor(format);
  const image::FollowedStream followed = image::FollowStream(
      *finder, bytes, [&input](std::vector<std::uint8_t>& b, std::size_t total) {
        return input.ReadUpTo(b, total);
      });
  if (!followed.ok) return Refused(followed.message);
  return StreamRead{true, format, nullptr};
}

}  // namespace

StreamRead ReadImageFromStandardInput(std::vector<std::uint8_t>& bytes) {
  try {
    return ReadImage(bytes);
  } catch (const std::bad_alloc&) {
    bytes = std::vector<std::uint8_t>();
    return Refused(image::kOutOfMemoryMessage);
  }
}

}  // namespace pixmuta::cli
