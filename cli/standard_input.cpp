#include "cli/standard_input.h"

#include <memory>
#include <new>

#include "cli/jpeg_extent.h"
#include "cli/png_extent.h"
#include "cli/standard_streams.h"
#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/stream_extent.h"

namespace pixmuta::cli {
namespace {

StreamRead Refused(const char* message) { return StreamRead{false, StreamFormat::kBmp, message}; }

// The format the first bytes announce; none yet (with wanted set) when more are needed.
bool TellFormat(const std::vector<std::uint8_t>& bytes, StreamFormat& format,
                std::size_t& wanted) {
  if (bytes.empty()) {
    wanted = 1;
    return false;
  }
  if (bytes[0] == 'P') format = StreamFormat::kPnm;
  if (bytes[0] == 0x89) format = StreamFormat::kPng;
  if (bytes[0] == 0xFF) format = StreamFormat::kJpeg;
  if (bytes[0] == 'B') {
    if (bytes.size() < 2) {
      wanted = 2;
      return false;
    }
    format = StreamFormat::kBmp;
  }
  return true;
}

std::unique_ptr<image::StreamExtentFinder> FinderFor(StreamFormat format) {
  switch (format) {
    case StreamFormat::kBmp: return image::NewBmpExtentFinder();
    case StreamFormat::kPnm: return image::NewPnmExtentFinder();
    case StreamFormat::kPng: return NewPngExtentFinder();
    case StreamFormat::kJpeg: return NewJpegExtentFinder();
  }
  return nullptr;
}

bool AnnouncesAnImage(const std::vector<std::uint8_t>& bytes) {
  return bytes[0] == 'P' || bytes[0] == 0x89 || bytes[0] == 0xFF ||
         (bytes[0] == 'B' && bytes[1] == 'M');
}

StreamRead ReadImage(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  StandardInputReader input;
  StreamFormat format = StreamFormat::kBmp;
  std::size_t wanted = 0;
  while (!TellFormat(bytes, format, wanted)) {
    if (!input.ReadUpTo(bytes, wanted)) return Refused(image::kCannotOpenMessage);
    if (bytes.size() < wanted) return Refused(image::kCannotOpenMessage);
  }
  if (!AnnouncesAnImage(bytes)) return Refused(image::kCannotOpenMessage);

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
