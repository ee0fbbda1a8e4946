// Copy, from the menu or with Ctrl+C: the selected block on the clipboard as a bitmap, at 1:1.

#include <gtest/gtest.h>

#include <vector>

#include "frame_helpers.h"
#include "resources/resource_ids.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

// The clipboard's bitmap read back, rows from the top.
ImagePixels ClipboardPixels() {
  ImagePixels result;
  // If the clipboard cannot be opened, or holds no bitmap, the result stays empty;
  // NothingIsCopiedWithoutAnImage counts on its width being 0 then.
  if (!OpenClipboard(nullptr)) return result;
  // The clipboard keeps ownership of this handle, so it is read before CloseClipboard and not
  // deleted here.
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP info = {};
  if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for the top row first, so pixels runs in reading order.
    format.bmiHeader.biHeight = -info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    // Rows of 32-bit pixels need no padding, so width times height elements hold the whole bitmap.
    std::vector<std::uint32_t> pixels(std::size_t(info.bmWidth) * std::size_t(info.bmHeight));
    HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS)) {
      result.width = info.bmWidth;
      result.height = info.bmHeight;
      for (std::uint32_t p : pixels)
        result.pixels.push_back(Rgb{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
    ReleaseDC(nullptr, screen);
  }
  CloseClipboard();
  return result;
}

void EmptyTheClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

struct CopyCase {
  const char* name;
  int fromX, fromY, toX, toY;  // client points of the drag at 800 %
  int left, top, width, height;
};

// At 800 % a client point divided by 8 gives the image pixel: 9 to 30 across is columns 1 to 3,
// width 3, and 9 to 20 down is rows 1 to 2, height 2. A drag from 17 to 20 stays in column 2, and
// such a drag takes the full width of 8.
const CopyCase kCopies[] = {
    {"forward", 9, 9, 30, 20, 1, 1, 3, 2},
    {"backward", 30, 20, 9, 9, 1, 1, 3, 2},
    {"one column: the whole width of the rows", 17, 9, 20, 30, 0, 1, 8, 3},
    {"one row: the whole height of the columns", 9, 9, 30, 12, 1, 0, 3, 6},
    {"no selection: the whole image", 9, 9, 9, 9, 0, 0, 8, 6},
};

// How the user asks for the copy: the menu item, or its key typed on the frame.
enum class CopyBy { kMenu, kCtrlC };

void AskForCopy(CopyBy by) {
  if (by == CopyBy::kMenu) {
    Command(IDM_COPY);
  } else {
    FocusFrame();
    TypeChord({VK_CONTROL, 'C'});
  }
  Pump();
}

class ViewCopy : public ::testing::TestWithParam<CopyBy> {};

TEST_P(ViewCopy, ClipboardHoldsTheSelectedBlock) {
  AppSession session;
  OpenTestImage(session, 8, 6, PositionColour);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  for (const CopyCase& copy : kCopies) {
    SCOPED_TRACE(copy.name);
    EmptyTheClipboard();
    Drag(ViewWindow(), copy.fromX, copy.fromY, copy.toX, copy.toY);
    AskForCopy(GetParam());
    const ImagePixels pixels = ClipboardPixels();
    ASSERT_EQ(copy.width, pixels.width);
    ASSERT_EQ(copy.height, pixels.height);
    for (int y = 0; y < copy.height; ++y)
      for (int x = 0; x < copy.width; ++x)
        ASSERT_EQ(PositionColour(copy.left + x, copy.top + y), pixels.at(x, y)) << x << "," << y;
  }
}

TEST_P(ViewCopy, NothingIsCopiedWithoutAnImage) {
  AppSession session;
  EmptyTheClipboard();
  AskForCopy(GetParam());
  EXPECT_EQ(0, ClipboardPixels().width);
}

INSTANTIATE_TEST_SUITE_P(By, ViewCopy, ::testing::Values(CopyBy::kMenu, CopyBy::kCtrlC));

}  // namespace
}  // namespace pixmuta::gui_test
