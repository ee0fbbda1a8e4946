#include <cstdint>

#include "image/bmp_file.h"
#include "image/replace_file.h"

namespace pixmuta::image {

// The image goes to a new file beside the target, which replaces the target only once
// every byte is on disk: a failed save leaves the old file as it was.
bool WriteBmp(const std::filesystem::path& path, const ImageBuffer& image) {
  if (image.size() < kHeadersSize) return false;
  const std::size_t size = ReadU32(image, kBfSize);
  if (size > image.size()) return false;
  return WriteFileReplacing(path, image.data(), size);
}

}  // namespace pixmuta::image
