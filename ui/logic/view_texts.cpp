#include "ui/logic/view_texts.h"

#include <cstdio>
#include <cstdlib>

namespace pixmuta::ui {
namespace {

constexpr char kProgramName[] = "Pixmuta";
constexpr char kPastedName[] = "(貼り付け)";

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The selection's size, corners included.
long long SelectedWidth(const image::SelectionRect& s) {
  return std::llabs(static_cast<long long>(s.x2) - s.x1) + 1;
}
long long SelectedHeight(const image::SelectionRect& s) {
  return std::llabs(static_cast<long long>(s.y2) - s.y1) + 1;
}

}  // namespace

// Walks from the front, because a byte can be told as lead or trail only from those before it. The
// result points into sjisPath's storage, and is empty when the path ends in a backslash.
std::string_view FileNamePart(std::string_view sjisPath) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < sjisPath.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(sjisPath[i]);
    if (IsLeadByte(byte)) {
      ++i;  // the trail byte may be 0x5C, which is not a backslash here
    } else if (byte == '\\') {
      start = i + 1;
    }
  }
  return sjisPath.substr(start);
}

std::string ViewTitle(std::string_view sjisPath, int imageW, int imageH, int zoomPercent) {
  char size[64];
  std::snprintf(size, sizeof size, " [%d×%d] (%d％)", imageW, imageH, zoomPercent);
  std::string title = kProgramName;
  title += " - ";
  if (sjisPath.empty()) {
    title += kPastedName;
  } else {
    title += FileNamePart(sjisPath);
  }
  title += size;
  return title;
}

std::string ViewTitle() { return kProgramName; }

std::string SelectionText(const image::SelectionRect& selection, int imageW, int imageH) {
  const long long w = SelectedWidth(selection);
  const long long h = SelectedHeight(selection);
  char text[128];
  if (w < 2 || h < 2) {
    std::snprintf(text, sizeof text, "(0,0)-(%d,%d)  ｸﾘｯﾌﾟ[%d×%d]", imageW - 1, imageH - 1, imageW,
                  imageH);
  } else {
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)  ｸﾘｯﾌﾟ[%lld×%lld]", selection.x1,
                  selection.y1, selection.x2, selection.y2, w, h);
  }
  return text;
}

std::string SelectedPartText(const image::SelectionRect& selection, int imageW, int imageH) {
  if (SelectedWidth(selection) < 2 || SelectedHeight(selection) < 2) return std::string();
  return SelectionText(selection, imageW, imageH);
}

std::string PixelText(int x, int y, int red, int green, int blue) {
  char text[96];
  std::snprintf(text, sizeof text, "X:%d Y:%d  RGB(%d,%d,%d)", x, y, red, green, blue);
  return text;
}

}  // namespace pixmuta::ui
