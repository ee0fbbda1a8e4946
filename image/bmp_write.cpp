#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The bfSize of an image whose headers hold it; 0, with problem, otherwise.
std::size_t FileSizeOf(const ImageBuffer& image, std::string& problem) {
  const std::size_t size = image.size() >= kHeadersSize ? ReadU32(image, kBfSize) : 0;
  if (size < kHeadersSize || size > image.size()) {
    problem = "the image is damaged";
    return 0;
  }
  return size;
}

}  // namespace

bool EncodeBmp(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem) {
  const std::size_t size = FileSizeOf(image, problem);
  if (size == 0) return false;
  bytes.assign(image.data(), image.data() + size);
  return true;
}

bool TakeBmpBytes(ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem) {
  const std::size_t size = FileSizeOf(image, problem);
  if (size == 0) return false;
  bytes = std::move(image.bytes);
  bytes.resize(size);
  image.bytes.clear();
  return true;
}

}  // namespace pixmuta::image
