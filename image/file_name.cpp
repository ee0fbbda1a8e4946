/*
 * Compares the end of the path's native string with the extension in place, one character at a
 * time.
 */
#include "image/file_name.h"

#include <cstring>

namespace pixmuta::image {

bool HasExtension(const std::filesystem::path& path, const char* extension) {
  const std::filesystem::path::string_type& name = path.native();
  const std::size_t count = std::strlen(extension);
  // Refusing short names first keeps size() - count from wrapping below zero; ".bmp" alone (4 < 5)
  // fails.
  if (name.size() < count + 1) return false;
  const std::size_t start = name.size() - count;
  for (std::size_t i = 0; i < count; ++i) {
    auto c = name[start + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<decltype(c)>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(extension[i])) return false;
  }
  return true;
}

}  // namespace pixmuta::image
