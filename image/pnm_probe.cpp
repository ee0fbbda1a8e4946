/*
 * Accepts a file by its extension and its first two bytes together; the two need not agree, so a
 * .pgm file holding P6 passes, and the header's numbers go unchecked.
 */
#include <cstdint>

#include "image/file_handle.h"
#include "image/file_name.h"
#include "image/pnm_file.h"
#include "image/pnm_kind.h"

namespace pixmuta::image {

bool IsPnmFile(const std::filesystem::path& path) {
  if (!HasExtension(path, ".ppm") && !HasExtension(path, ".pgm")) return false;
  FileHandle file = OpenForReading(path);
  if (!file) return false;
  std::uint8_t kind[2];
  if (ReadBytes(file.get(), kind, 2) != 2) return false;
  return PnmKindOf(static_cast<char>(kind[0]), static_cast<char>(kind[1])) != PnmKind::kUnknown;
}

}  // namespace pixmuta::image
