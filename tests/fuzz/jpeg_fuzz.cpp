// Decodes the input as pixmuta-cli reads a JPEG, and follows it as a stream on standard input
// is followed: the bytes kept must be the input's first bytes, and an image that decodes must
// be as large as its claimed size, turned or not, no larger than its bytes can code.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/image_buffer.h"
#include "image/jpeg_codec.h"
#include "image/stream_extent.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const image::DecodedImage decoded = image::DecodeJpeg(bytes);
  if (decoded.image) {
    const std::uint64_t pixels =
        std::uint64_t(image::ImageWidth(*decoded.image)) * image::ImageHeight(*decoded.image);
    if (!decoded.problem.empty() || 3 * pixels > (size + 1024) * 2048) std::abort();
  } else if (decoded.problem.empty()) {
    std::abort();
  }

  if (!image::IsJpegData(data, size)) return 0;
  std::unique_ptr<image::StreamExtentFinder> finder = image::NewJpegExtentFinder();
  std::vector<std::uint8_t> kept(data, data + 1);
  std::size_t position = 1;
  const image::FollowedStream followed =
      image::FollowStream(*finder, kept, [&](std::vector<std::uint8_t>& read, std::size_t total) {
        const std::size_t n = std::min(total - std::min(total, read.size()), size - position);
        read.insert(read.end(), data + position, data + position + n);
        position += n;
        return true;
      });
  if (followed.ok && (kept.size() > size || !std::equal(kept.begin(), kept.end(), data))) {
    std::abort();
  }
  return 0;
}
