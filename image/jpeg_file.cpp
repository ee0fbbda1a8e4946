#include "image/jpeg_file.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "image/file_handle.h"
#include "image/jpeg_codec.h"
#include "image/messages.h"

namespace pixmuta::image {

bool OpenJpegFile(const std::filesystem::path& path, OpenedImage& opened) {
  FileHandle file = OpenForReading(path);
  if (!file) return false;
  std::uint8_t head[3];
  if (!IsJpegData(head, ReadBytes(file.get(), head, sizeof head))) return false;
  opened = OpenedImage{nullptr, kCannotOpenMessage};
  const std::int64_t length = FileLength(file.get());
  if (length < 0 || std::uint64_t(length) > kMaxImageBytes) return true;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    opened.message = kOutOfMemoryMessage;
    return true;
  }
  if (ReadBytes(file.get(), bytes.data(), bytes.size()) != bytes.size()) return true;
  file.reset();
  DecodedImage decoded = DecodeJpeg(bytes);
  if (decoded.image) {
    opened = OpenedImage{std::move(decoded.image), nullptr, decoded.losses};
  } else if (decoded.outOfMemory) {
    opened.message = kOutOfMemoryMessage;
  }
  return true;
}

}  // namespace pixmuta::image
