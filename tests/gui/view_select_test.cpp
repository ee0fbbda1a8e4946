// The selection from the keyboard and past the view's edge: Ctrl+A selects the whole image,
// Esc clears the selection; the selected part's read-out stays at the status bar's right
// after the drag; a drag past the client area's edge scrolls the view, the selection
// following.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "frame_helpers.h"
#include "image/image_buffer.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

Rgb BothColour(int x, int y) {
  return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) | (y >> 8) << 4)};
}

image::SelectionRect Selection() { return ui::ViewDocument()->selection; }

bool Same(const image::SelectionRect& a, const image::SelectionRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

int StatusParts() { return int(SendMessageW(ui::App().statusBar, SB_GETPARTS, 0, 0)); }

// The status bar's right part, empty when it has only the one.
std::wstring SelectionStatus() {
  HWND bar = ui::App().statusBar;
  if (StatusParts() < 2) return L"";
  const LRESULT length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 1, 0));
  std::wstring text(std::size_t(length) + 1, L'\0');
  SendMessageW(bar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::size_t(length));
  return text;
}

void Type(const std::vector<WORD>& keys) {
  FocusFrame();
  TypeChord(keys);
  PumpUntil([] { return false; }, 200);
}

// How many pixels of the current image differ from the opened BothColour image.
int ChangedPixels(int width, int height) {
  const ImagePixels pixels = CurrentImagePixels();
  int changed = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) changed += !(pixels.at(x, y) == BothColour(x, y));
  return changed;
}

TEST(ViewSelect, CtrlASelectsTheWholeImageForTheNextRun) {
  AppSession session;
  OpenTestImage(session, 6, 4, BothColour);
  Command(IDM_ZOOM_FIRST + 9);  // 800 %
  Pump();
  Drag(ViewWindow(), 9, 9, 20, 20);  // pixels (1, 1) to (2, 2)
  ASSERT_TRUE(Same(image::SelectionRect{1, 1, 2, 2}, Selection()));
  for (int x = 0; x < 48; ++x)
    ASSERT_EQ(BothColour(x / 8, 3), ToRgb(WindowPixel(ViewWindow(), x, 31))) << x;
  Type({VK_CONTROL, 'A'});
  EXPECT_TRUE(Same(image::SelectionRect{0, 0, 5, 3}, Selection()));
  EXPECT_EQ(Wide("(0,0)-(5,3)  ｸﾘｯﾌﾟ[6×4]"), SelectionStatus());
  // Its outline runs about the whole image: along the bottom view row, which showed the
  // image's pixels alone before.
  int outlined = 0;
  for (int x = 0; x < 48; ++x)
    outlined += !(ToRgb(WindowPixel(ViewWindow(), x, 31)) == BothColour(x / 8, 3));
  EXPECT_GT(outlined, 8);
  RunViewFilter("255-r", "g", "b");
  EXPECT_EQ(24, ChangedPixels(6, 4));
}

TEST(ViewSelect, EscClearsTheSelectionBackToTheWholeImage) {
  AppSession session;
  OpenTestImage(session, 6, 4, BothColour);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  Drag(ViewWindow(), 9, 9, 20, 20);
  ASSERT_EQ(Wide("(1,1)-(2,2)  ｸﾘｯﾌﾟ[2×2]"), SelectionStatus());
  Type({VK_ESCAPE});
  EXPECT_TRUE(Same(image::SelectionRect{}, Selection()));
  EXPECT_EQ(1, StatusParts());
  // No outline is left on the screen.
  for (int x = 8; x <= 23; ++x)
    ASSERT_EQ(BothColour(x / 8, 1), ToRgb(WindowPixel(ViewWindow(), x, 8))) << x;
  RunViewFilter("255-r", "g", "b");
  EXPECT_EQ(24, ChangedPixels(6, 4));
}

TEST(ViewSelect, EscInTheFilterDialogHidesItAndKeepsTheSelection) {
  AppSession session;
  OpenTestImage(session, 6, 4, BothColour);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  Drag(ViewWindow(), 9, 9, 20, 20);
  Command(IDM_FILTER);
  Pump();
  const HWND dialog = ui::App().filterDialog;
  ASSERT_TRUE(IsWindowVisible(dialog));
  SetForegroundWindow(dialog);
  SetFocus(GetDlgItem(dialog, IDC_RED_EDIT));
  PumpUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
  TypeChord({VK_ESCAPE});
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(dialog); }, 3000));
  EXPECT_TRUE(Same(image::SelectionRect{1, 1, 2, 2}, Selection()));
}

TEST(ViewSelect, NeitherKeyActsWithoutAnImageOrDuringADrag) {
  AppSession session;
  Type({VK_CONTROL, 'A'});
  Type({VK_ESCAPE});
  EXPECT_EQ(1, StatusParts());
  OpenTestImage(session, 6, 4, BothColour);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  MouseDown(ViewWindow(), 9, 9);
  MouseMove(ViewWindow(), 20, 20, true);
  Type({VK_CONTROL, 'A'});
  Type({VK_ESCAPE});
  EXPECT_TRUE(Same(image::SelectionRect{1, 1, 2, 2}, Selection()));
  MouseUp(ViewWindow(), 20, 20);
  Pump();
}

TEST(ViewSelect, TheSelectedSizeStaysInTheStatusBarAfterTheDrag) {
  AppSession session;
  OpenTestImage(session, 8, 6, BothColour);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  EXPECT_EQ(1, StatusParts());
  Drag(ViewWindow(), 30, 20, 9, 9);  // dragged up and left: pixels (3, 2) to (1, 1)
  const std::wstring read = Wide("(3,2)-(1,1)  ｸﾘｯﾌﾟ[3×2]");
  EXPECT_EQ(read, StatusText());
  EXPECT_EQ(read, SelectionStatus());
  // The mouse moves on over the image: the left part reads pixels, the right keeps the size.
  MouseMove(ViewWindow(), 50, 40);
  Pump();
  EXPECT_EQ(Wide("X:6 Y:5  RGB(6,5,0)"), StatusText());
  EXPECT_EQ(read, SelectionStatus());
  // The frame grows: the right part stays at the right end, whole.
  RECT frame;
  GetWindowRect(ui::App().frame, &frame);
  MoveWindow(ui::App().frame, frame.left, frame.top, frame.right - frame.left + 120,
             frame.bottom - frame.top, TRUE);
  Pump();
  RECT part, bar;
  SendMessageW(ui::App().statusBar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
  GetClientRect(ui::App().statusBar, &bar);
  EXPECT_EQ(bar.right, part.right);
  EXPECT_GT(part.right - part.left, 100);
  // A click selects nothing: the read-out goes.
  Drag(ViewWindow(), 20, 20, 20, 20);
  EXPECT_EQ(L"", SelectionStatus());
  EXPECT_EQ(1, StatusParts());
  // Another image takes it away too.
  Drag(ViewWindow(), 9, 9, 30, 20);
  ASSERT_NE(L"", SelectionStatus());
  Command(IDM_CLOSE);
  Pump();
  EXPECT_EQ(1, StatusParts());
}

TEST(ViewSelect, ADragPastTheEdgeScrollsTheViewAndTheSelectionFollows) {
  AppSession session;
  OpenTestImage(session, 2000, 1600, BothColour);
  RECT client;
  GetClientRect(ViewWindow(), &client);
  const int w = client.right, h = client.bottom;
  MouseDown(ViewWindow(), 40, 30);
  MouseMove(ViewWindow(), w + 40, 50, true);  // past the right edge
  ASSERT_TRUE(PumpUntil([] { return GetScrollPos(ViewWindow(), SB_HORZ) >= 300; }, 5000));
  MouseMove(ViewWindow(), w - 10, 50, true);  // back inside: the scrolling stops
  Pump();
  const int hPos = GetScrollPos(ViewWindow(), SB_HORZ);
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(hPos, GetScrollPos(ViewWindow(), SB_HORZ));
  // The corner where the drag began stays on its pixel; the other is under the mouse.
  EXPECT_TRUE(Same(image::SelectionRect{40, 30, hPos + w - 10, 50}, Selection()));
  EXPECT_EQ(BothColour(hPos + 5, 5), ToRgb(WindowPixel(ViewWindow(), 5, 5)));

  MouseMove(ViewWindow(), w - 10, h + 30, true);  // past the bottom
  ASSERT_TRUE(PumpUntil([] { return GetScrollPos(ViewWindow(), SB_VERT) >= 200; }, 5000));
  MouseMove(ViewWindow(), -30, -30, true);  // past the top left: back to the start
  ASSERT_TRUE(PumpUntil(
      [] {
        return GetScrollPos(ViewWindow(), SB_HORZ) == 0 && GetScrollPos(ViewWindow(), SB_VERT) == 0;
      },
      5000));
  MouseUp(ViewWindow(), -30, -30);
  Pump();
  EXPECT_FALSE(ui::ViewDragging());
  EXPECT_TRUE(Same(image::SelectionRect{40, 30, 0, 0}, Selection()));
  EXPECT_EQ(Wide("(40,30)-(0,0)  ｸﾘｯﾌﾟ[41×31]"), SelectionStatus());
  // After the drag nothing scrolls on.
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(0, GetScrollPos(ViewWindow(), SB_HORZ));
}

TEST(ViewSelect, AnImageThatFitsDoesNotScroll) {
  AppSession session;
  OpenTestImage(session, 100, 80, BothColour);
  MouseDown(ViewWindow(), 10, 10);
  MouseMove(ViewWindow(), 3000, 3000, true);
  PumpUntil([] { return false; }, 300);
  MouseUp(ViewWindow(), 3000, 3000);
  Pump();
  EXPECT_EQ(0, GetScrollPos(ViewWindow(), SB_HORZ));
  EXPECT_TRUE(Same(image::SelectionRect{10, 10, 99, 79}, Selection()));
}

}  // namespace
}  // namespace pixmuta::gui_test
