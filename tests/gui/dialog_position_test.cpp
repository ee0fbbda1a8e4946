// Where the dialogs open: over the frame and beside the image, never in the screen's corner
// over the menu bar; the modeless ones where the user left them once moved.

#include <gtest/gtest.h>

#include <string>

#include "gui/frame_helpers.h"
#include "gui/gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/logic/dialog_placement.h"

namespace pixmuta::gui_test {
namespace {

using ui::kDialogMargin;

// Screen coordinates of the whole window, its frame included, so rectangles of child windows and
// of dialogs compare directly.
RECT RectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Shared edges count as inside: right and bottom lie one past the last pixel, so equal values do
// not stick out.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Rectangles that merely touch do not overlap: (0,0)-(10,10) and (10,0)-(20,10) have an empty
// intersection, for which IntersectRect returns FALSE.
bool Overlap(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// The primary monitor's desktop without the taskbar, which is smaller than the full screen when
// the taskbar takes up room.
RECT WorkArea() {
  RECT r = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

HWND Filter() { return ui::App().filterDialog; }
HWND Histogram() { return ui::App().histogramDialog; }

// The handle is evaluated before the command is given, so the dialog must already exist, hidden. A
// failed assertion here leaves only this function; the calling test goes on.
void Show(int command, HWND dialog) {
  Command(command);
  ASSERT_TRUE(PumpUntil([dialog] { return IsWindowVisible(dialog) != FALSE; }));
  Pump();
}

// Escape in the filter dialog, 非表示 in the histogram: both are command 2.
void Hide(HWND dialog) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  ASSERT_TRUE(PumpUntil([dialog] { return !IsWindowVisible(dialog); }));
}

// SWP_NOZORDER makes the null insert-after handle ignored, so only position and size change.
void MoveFrame(int x, int y, int width, int height) {
  SetWindowPos(ui::App().frame, nullptr, x, y, width, height, SWP_NOZORDER);
  Pump();
}

// Screen coordinates as SendInput's absolute moves take them.
INPUT MouseAt(POINT p, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Absolute moves run from 0 to 65535 across the primary screen. Adding half the width rounds to
  // the nearest unit: x = 960 on a screen 1920 wide gives (62914560 + 960) / 1920 = 32768.
  input.mi.dx = LONG((p.x * 65536 + w / 2) / w);
  input.mi.dy = LONG((p.y * 65536 + h / 2) / h);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

// A drag of the dialog's title bar by (dx, dy), as a person moves a window.
void DragByCaption(HWND dialog, int dx, int dy) {
  const RECT r = RectOf(dialog);
  // The grip must lie on the caption itself: 40 pixels in from the left edge, and vertically half
  // a caption below the top frame edge.
  const POINT from{r.left + 40,
                   r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  SetForegroundWindow(dialog);
  SetCursorPos(from.x, from.y);
  Pump();
  // A stop half way makes the drag two separate moves; for (-60, 90) it is at (-30, 45).
  const POINT half{from.x + dx / 2, from.y + dy / 2};
  const POINT to{from.x + dx, from.y + dy};
  INPUT inputs[] = {MouseAt(from, MOUSEEVENTF_LEFTDOWN), MouseAt(half, 0), MouseAt(to, 0),
                    MouseAt(to, MOUSEEVENTF_LEFTUP)};
  // One call queues press, moves and release as an unbroken sequence, so no other mouse input can
  // slip in between them.
  SendInput(UINT(std::size(inputs)), inputs, sizeof(INPUT));
  // The whole rectangle is shifted, so a drag that caught an edge and resized the dialog fails
  // too.
  const RECT expected{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  EXPECT_TRUE(PumpUntil([&] { return Same(RectOf(dialog), expected); }, 5000))
      << "dragged to " << Text(RectOf(dialog)) << ", not " << Text(expected);
  ParkCursor();
}

TEST(DialogPosition, ModelessDialogsOpenBesideTheImage) {
  AppSession session;
  // The frame is roomy enough for both dialogs to fit in the view without touching.
  MoveFrame(60, 40, 1000, 760);
  Show(IDM_FILTER, Filter());
  Show(IDM_HISTOGRAM, Histogram());
  const RECT view = RectOf(ui::App().view);
  const RECT filter = RectOf(Filter());
  const RECT histogram = RectOf(Histogram());
  SCOPED_TRACE("view " + Text(view) + " filter " + Text(filter) + " histogram " + Text(histogram));
  EXPECT_TRUE(Inside(filter, view));
  EXPECT_TRUE(Inside(histogram, view));
  EXPECT_FALSE(Overlap(filter, histogram));
  // The filter dialog at the view's top right, the histogram at its bottom right.
  EXPECT_EQ(filter.right, view.right - kDialogMargin);
  EXPECT_EQ(filter.top, view.top + kDialogMargin);
  EXPECT_EQ(histogram.right, view.right - kDialogMargin);
  EXPECT_EQ(histogram.bottom, view.bottom - kDialogMargin);
}

TEST(DialogPosition, ModelessDialogsStayOnTheScreenBesideAFrameAtItsEdge) {
  AppSession session;
  const RECT work = WorkArea();
  // Most of the frame beyond the screen's right and bottom edges.
  MoveFrame(work.right - 250, work.bottom - 200, 900, 700);
  // With 650 pixels of the frame past the right edge (900 - 250) and 500 past the bottom (700 -
  // 200), the view's own right-hand corners are off the screen, so the dialogs have to be pulled
  // back.
  Show(IDM_FILTER, Filter());
  Show(IDM_HISTOGRAM, Histogram());
  EXPECT_TRUE(Inside(RectOf(Filter()), work)) << Text(RectOf(Filter()));
  EXPECT_TRUE(Inside(RectOf(Histogram()), work)) << Text(RectOf(Histogram()));
}

TEST(DialogPosition, UnmovedDialogFollowsTheFrame) {
  AppSession session;
  MoveFrame(20, 20, 900, 700);
  Show(IDM_FILTER, Filter());
  const RECT first = RectOf(Filter());
  Hide(Filter());
  // Same size, moved by (200, 100) while the dialog is hidden; the next show must place the dialog
  // afresh by the same offset.
  MoveFrame(220, 120, 900, 700);
  Show(IDM_FILTER, Filter());
  const RECT second = RectOf(Filter());
  EXPECT_EQ(second.left - first.left, 200) << Text(first) << " then " << Text(second);
  EXPECT_EQ(second.top - first.top, 100) << Text(first) << " then " << Text(second);
}

TEST(DialogPosition, MovedDialogComesBackWhereItWasLeft) {
  struct Case {
    const char* what;
    int command;
    // A function rather than a handle: the table is filled before a session exists, and each call
    // reads the handle of the current one.
    HWND (*dialog)();
  };
  const Case cases[] = {{"filter", IDM_FILTER, Filter}, {"histogram", IDM_HISTOGRAM, Histogram}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppSession session;
    MoveFrame(100, 80, 1000, 760);
    Show(c.command, c.dialog());
    DragByCaption(c.dialog(), -60, 90);
    // Here left means where the drag left the dialog, and is the reference for both later shows.
    const RECT left = RectOf(c.dialog());
    Hide(c.dialog());
    Show(c.command, c.dialog());
    EXPECT_TRUE(Same(RectOf(c.dialog()), left))
        << Text(RectOf(c.dialog())) << " not " << Text(left);
    // Not even a moved frame takes it back.
    Hide(c.dialog());
    // The frame shifts by (-90, -70); a dialog that still followed it would shift likewise and
    // fail the comparison below.
    MoveFrame(10, 10, 1000, 760);
    Show(c.command, c.dialog());
    EXPECT_TRUE(Same(RectOf(c.dialog()), left))
        << Text(RectOf(c.dialog())) << " not " << Text(left);
  }
}

// The centre of inner lies on the centre of outer (within the rounding of halves).
void ExpectCentredOn(const RECT& inner, const RECT& outer) {
  // Dividing by 2.0 keeps the halves: an inner span 50 to 151 has its centre at 100.5, an outer
  // span 0 to 200 at 100, and the difference of 0.5 passes.
  EXPECT_NEAR((inner.left + inner.right) / 2.0, (outer.left + outer.right) / 2.0, 1.0)
      << Text(inner) << " on " << Text(outer);
  EXPECT_NEAR((inner.top + inner.bottom) / 2.0, (outer.top + outer.bottom) / 2.0, 1.0)
      << Text(inner) << " on " << Text(outer);
}

TEST(DialogPosition, AboutBoxCentredOnTheFrame) {
  AppSession session;
  MoveFrame(150, 100, 800, 600);
  RECT about = {};
  BoxAnswers answers;
  answers.PushAction([&](HWND box) {
    // Measured while the box is still up, since the OK posted next closes it and its rectangle can
    // no longer be read.
    about = RectOf(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_ABOUT);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  // Fatal, because the next line indexes the first entry; it also rules out a second box.
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("ﾊﾞｰｼﾞｮﾝ情報"));
  ExpectCentredOn(about, RectOf(ui::App().frame));
}

TEST(DialogPosition, AboutBoxStaysOnTheScreenBesideAFrameAtItsEdge) {
  AppSession session;
  const RECT work = WorkArea();
  // The frame's centre is 280 pixels past the right edge (-120 + 400) and 210 below the bottom
  // (-90 + 300), so exact centring would put the box off the screen.
  MoveFrame(work.right - 120, work.bottom - 90, 800, 600);
  RECT about = {};
  BoxAnswers answers;
  answers.PushAction([&](HWND box) {
    about = RectOf(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_ABOUT);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  EXPECT_TRUE(Inside(about, work)) << Text(about);
}

TEST(DialogPosition, NameDialogCentredOnTheFilterDialog) {
  AppSession session;
  MoveFrame(40, 30, 1000, 760);
  Show(IDM_FILTER, Filter());
  RECT name = {};
  BoxAnswers answers;
  answers.PushAction([&](HWND box) {
    name = RectOf(box);
    // Cancel closes the name dialog without saving a filter.
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  // The click is sent, not posted, and returns only after the modal name dialog has closed. The
  // answer therefore has to be queued beforehand.
  SendMessageW(GetDlgItem(Filter(), IDC_SAVE), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("ﾌｨﾙﾀの保存"));
  ExpectCentredOn(name, RectOf(Filter()));
  EXPECT_TRUE(Inside(name, RectOf(ui::App().frame))) << Text(name);
}

}  // namespace
}  // namespace pixmuta::gui_test
