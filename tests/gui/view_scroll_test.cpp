// Scrolling: the scroll bars shown only when needed, line, page and end requests, and a
// dragged thumb on an image zoomed beyond what 16 bits hold.

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

bool HasScrollBar(LONG style) { return (GetWindowLongW(ViewWindow(), GWL_STYLE) & style) != 0; }

// A colour per column group of 16, telling columns apart far beyond 256.
Rgb ColumnColour(int x, int) { return Rgb{std::uint8_t(x), std::uint8_t(x >> 8), 9}; }
Rgb RowColour(int, int y) { return Rgb{9, std::uint8_t(y), std::uint8_t(y >> 8)}; }

TEST(ViewScroll, BarsAppearOnlyWhileTheImageIsLargerThanTheView) {
  AppSession session;
  OpenTestImage(session, 8, 6, PositionColour);
  EXPECT_FALSE(HasScrollBar(WS_HSCROLL));
  EXPECT_FALSE(HasScrollBar(WS_VSCROLL));
  Command(IDM_ZOOM_LAST);
  Pump();
  EXPECT_FALSE(HasScrollBar(WS_HSCROLL));
  OpenTestImage(session, 400, 8, PositionColour);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  EXPECT_TRUE(HasScrollBar(WS_HSCROLL));
  EXPECT_FALSE(HasScrollBar(WS_VSCROLL));
  Command(IDM_CLOSE);
  Pump();
  EXPECT_FALSE(HasScrollBar(WS_HSCROLL));
}

TEST(ViewScroll, LineAndPageRequestsMoveTheImage) {
  AppSession session;
  OpenTestImage(session, 1000, 8, ColumnColour);
  Command(IDM_ZOOM_FIRST + 5);  // 200 %: a line is 2 view pixels
  Pump();
  ASSERT_TRUE(HasScrollBar(WS_HSCROLL));
  SendMessageW(ViewWindow(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(ColumnColour(1, 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
  EXPECT_EQ(ColumnColour(11, 0), ToRgb(WindowPixel(ViewWindow(), 20, 0)));
  SendMessageW(ViewWindow(), WM_HSCROLL, SB_LINEUP, 0);
  SendMessageW(ViewWindow(), WM_HSCROLL, SB_LINEUP, 0);  // already at the start
  EXPECT_EQ(ColumnColour(0, 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
  RECT client;
  GetClientRect(ViewWindow(), &client);
  SendMessageW(ViewWindow(), WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(ColumnColour(client.right / 2, 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
}

TEST(ViewScroll, VerticalBarGoesToTheBottomAndTheTop) {
  AppSession session;
  OpenTestImage(session, 8, 900, RowColour);
  RECT client;
  GetClientRect(ViewWindow(), &client);
  ASSERT_TRUE(HasScrollBar(WS_VSCROLL));
  SendMessageW(ViewWindow(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(RowColour(0, 899), ToRgb(WindowPixel(ViewWindow(), 3, client.bottom - 1)));
  EXPECT_EQ(900 - client.bottom, GetScrollPos(ViewWindow(), SB_VERT));
  SendMessageW(ViewWindow(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(RowColour(0, 0), ToRgb(WindowPixel(ViewWindow(), 3, 0)));
}

TEST(ViewScroll, DraggedThumbReachesBeyondSixteenBits) {
  AppSession session;
  OpenTestImage(session, 4500, 10, ColumnColour);
  Command(IDM_ZOOM_LAST);  // 72000 view pixels wide
  Pump();
  HWND view = ViewWindow();
  SCROLLBARINFO bar = {};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(view, OBJID_HSCROLL, &bar));
  const int barY = (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2;
  POINT thumb = {bar.rcScrollBar.left + (bar.xyThumbTop + bar.xyThumbBottom) / 2, barY};
  // Where the thumb is let go: just before the right arrow, near the end of the range.
  POINT end = {bar.rcScrollBar.right - (bar.rcScrollBar.bottom - bar.rcScrollBar.top) - 3, barY};
  POINT endInClient = end;
  ScreenToClient(view, &endInClient);
  // The scroll bar's tracking loop reads these once the button goes down on the thumb.
  PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(endInClient.x, endInClient.y));
  PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(endInClient.x, endInClient.y));
  SendMessageW(view, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(thumb.x, thumb.y));
  Pump();

  const int pos = GetScrollPos(view, SB_HORZ);
  EXPECT_GT(pos, 65535);
  // The view shows the column at that position, not one 65536 view pixels before it.
  EXPECT_EQ(ColumnColour(pos / 16, 0), ToRgb(WindowPixel(view, 0, 0)));
  MouseMove(view, 0, 5);
  EXPECT_EQ(Wide("X:") + std::to_wstring(pos / 16) + Wide(" Y:0  RGB(") +
                std::to_wstring(ColumnColour(pos / 16, 0).red) + L"," +
                std::to_wstring(ColumnColour(pos / 16, 0).green) + Wide(",9)"),
            StatusText());
}

}  // namespace
}  // namespace pixmuta::gui_test
