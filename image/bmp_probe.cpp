/*
 * Judges a file by its extension, length and 14-byte file header alone, so a true result does not
 * promise that ReadBmp accepts it.
 */
#include <cstdint>

#include "image/bmp_file.h"
#include "image/file_handle.h"
#include "image/file_name.h"

namespace pixmuta::image {

bool IsBmpFile(const std::filesystem::path& path) {
  if (!HasExtension(path, ".bmp")) return false;
  FileHandle file = OpenForReading(path);
  if (!file) return false;
  const std::int64_t length = FileLength(file.get());
  // 26 bytes are the file header and a 12-byte core header; something must follow them.
  if (length <= 26) return false;
  std::uint8_t header[kFileHeaderSize];
  if (ReadBytes(file.get(), header, sizeof header) != sizeof header) return false;
  if (header[0] != 'B' || header[1] != 'M') return false;
  const std::uint32_t fileSize =
      static_cast<std::uint32_t>(header[2]) | (static_cast<std::uint32_t>(header[3]) << 8) |
      (static_cast<std::uint32_t>(header[4]) << 16) | (static_cast<std::uint32_t>(header[5]) << 24);
  return fileSize <= length;
}

}  // namespace pixmuta::image
