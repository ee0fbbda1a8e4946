#include "ui/logic/save_in_place.h"

#include <algorithm>
#include <string>
#include <vector>

#include "image/pixel_view.h"

namespace pixmuta::ui {
namespace {

struct NamedFormat {
  image::WriteFormat format;
  std::vector<std::string> extensions;  // lower case, without the dot
};

const std::vector<NamedFormat>& WrittenBack() {
  static const std::vector<NamedFormat> formats = {
      {image::WriteFormat::kBmp, {"bmp"}},
      {image::WriteFormat::kPpm, {"ppm"}},
      {image::WriteFormat::kPgm, {"pgm"}},
      {image::WriteFormat::kPng, {"png"}},
      {image::WriteFormat::kJpeg, {"jpg", "jpeg", "jpe", "jfif"}},
  };
  return formats;
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().u8string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return extension;
}

bool IsGrey(const image::ImageBuffer& image) {
  const image::PixelView pixels = image::ViewPixels(image);
  for (int y = 0; y < pixels.Height(); ++y) {
    const std::uint8_t* p = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x, p += 3) {
      if (p[0] != p[1] || p[1] != p[2]) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<image::WriteFormat> SaveInPlaceFormat(std::optional<image::WriteFormat> bytes,
                                                    const std::filesystem::path& path,
                                                    const image::ImageBuffer& image) {
  if (!bytes || path.empty()) return std::nullopt;
  const std::string extension = LowerExtension(path);
  const auto named = std::find_if(
      WrittenBack().begin(), WrittenBack().end(), [&extension](const NamedFormat& entry) {
        return std::find(entry.extensions.begin(), entry.extensions.end(), extension) !=
               entry.extensions.end();
      });
  if (named == WrittenBack().end() || named->format != *bytes) return std::nullopt;
  if (*bytes == image::WriteFormat::kPgm && !IsGrey(image)) return std::nullopt;
  return bytes;
}

image::WriteFormat WrittenFormat(SaveFormat format) {
  switch (format) {
    case SaveFormat::kBmp: return image::WriteFormat::kBmp;
    case SaveFormat::kPng: return image::WriteFormat::kPng;
    case SaveFormat::kJpeg: return image::WriteFormat::kJpeg;
  }
  return image::WriteFormat::kBmp;
}

}  // namespace pixmuta::ui
