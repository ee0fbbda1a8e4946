// The cursors the view sets: the arrow without an image and beside it, the cross-hair over
// the image in selection mode, the zoom cursor in zoom mode, none while a selection is
// dragged, and the wait cursor while a file opens.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

HCURSOR Arrow() { return LoadCursorW(nullptr, IDC_ARROW); }
HCURSOR Cross() { return LoadCursorW(nullptr, IDC_CROSS); }
HCURSOR Wait() { return LoadCursorW(nullptr, IDC_WAIT); }

TEST(ViewCursor, ArrowWithoutAnImage) {
  AppSession session;
  SetCursor(Cross());
  MouseMove(ViewWindow(), 20, 20);
  EXPECT_EQ(Arrow(), GetCursor());
}

TEST(ViewCursor, CrossHairOverTheImageArrowBesideIt) {
  AppSession session;
  OpenTestImage(session, 30, 20, PositionColour);
  MouseMove(ViewWindow(), 10, 10);
  EXPECT_EQ(Cross(), GetCursor());
  MouseMove(ViewWindow(), 40, 10);  // right of the image
  EXPECT_EQ(Arrow(), GetCursor());
  MouseMove(ViewWindow(), 29, 19);  // its last pixel
  EXPECT_EQ(Cross(), GetCursor());
  MouseMove(ViewWindow(), 10, 25);  // below it
  EXPECT_EQ(Arrow(), GetCursor());
}

TEST(ViewCursor, ZoomCursorOverTheImageInZoomMode) {
  AppSession session;
  OpenTestImage(session, 30, 20, PositionColour);
  Command(IDM_ZOOM_CURSOR);
  Pump();
  MouseMove(ViewWindow(), 10, 10);
  const HCURSOR zoom = GetCursor();
  // The program's own cursor from its resources, not one of the system's.
  EXPECT_EQ(ui::ViewZoomCursor(), zoom);
  EXPECT_NE(nullptr, zoom);
  EXPECT_NE(Arrow(), zoom);
  EXPECT_NE(Cross(), zoom);
  MouseMove(ViewWindow(), 40, 10);
  EXPECT_EQ(Arrow(), GetCursor());
  Command(IDM_SELECT_CURSOR);
  Pump();
  MouseMove(ViewWindow(), 10, 10);
  EXPECT_EQ(Cross(), GetCursor());
}

TEST(ViewCursor, HiddenWhileDraggingAndBackAfterwards) {
  AppSession session;
  OpenTestImage(session, 30, 20, PositionColour);
  MouseDown(ViewWindow(), 5, 5);
  MouseMove(ViewWindow(), 15, 12, true);
  EXPECT_EQ(nullptr, GetCursor());
  MouseMove(ViewWindow(), 50, 40, true);  // beyond the image, still dragging
  EXPECT_EQ(nullptr, GetCursor());
  MouseUp(ViewWindow(), 50, 40);
  Pump();
  MouseMove(ViewWindow(), 15, 12);
  EXPECT_EQ(Cross(), GetCursor());
}

// Releasing the button ends the hiding at once: the mouse need not move first.
TEST(ViewCursor, ShownAgainWhenTheButtonIsReleased) {
  AppSession session;
  OpenTestImage(session, 30, 20, PositionColour);
  struct Case {
    const char* name;
    POINT mouse;  // a client point of the view
    bool overImage;
  };
  for (const Case& c :
       {Case{"over the image", {15, 12}, true}, Case{"beside it", {60, 40}, false}}) {
    SCOPED_TRACE(c.name);
    MouseDown(ViewWindow(), 5, 5);
    MouseMove(ViewWindow(), c.mouse.x, c.mouse.y, true);
    ASSERT_EQ(nullptr, GetCursor());
    POINT screen = c.mouse;
    ClientToScreen(ViewWindow(), &screen);
    SetCursorPos(screen.x, screen.y);
    // The pointer is there too, as it would be; the cursor follows the release's own point.
    PumpUntil([] { return false; }, 100);
    ASSERT_TRUE(ui::ViewDragging());
    MouseUp(ViewWindow(), c.mouse.x, c.mouse.y);
    EXPECT_EQ(c.overImage ? Cross() : Arrow(), GetCursor());
    Pump();
  }
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  Pump();
}

// The cursor each time the view is told to apply the zoom, which the open sequence does
// in the middle of opening.
WNDPROC viewProc = nullptr;
std::vector<HCURSOR>* zoomCursors = nullptr;

LRESULT CALLBACK RecordCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (zoomCursors && message == WM_COMMAND && LOWORD(wParam) == IDM_APPLY_ZOOM)
    zoomCursors->push_back(GetCursor());
  return CallWindowProcW(viewProc, window, message, wParam, lParam);
}

TEST(ViewCursor, WaitWhileAFileOpensThenTheOneBefore) {
  AppSession session;
  const std::filesystem::path file = session.dir() / "wait.bmp";
  WriteTestBmp(file, 12, 9, PositionColour);
  std::vector<HCURSOR> seen;
  zoomCursors = &seen;
  viewProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(ViewWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCursor)));
  SetCursor(Cross());
  OpenByPath(file);
  SetWindowLongPtrW(ViewWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewProc));
  zoomCursors = nullptr;
  ASSERT_TRUE(HasOpenImage());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(Wait(), seen.front());
  EXPECT_EQ(Cross(), GetCursor());
}

TEST(ViewCursor, WaitStillShownWhenTheOpenFailsAndItsMessageAppears) {
  AppSession session;
  HCURSOR during = nullptr;
  BoxAnswers answers;
  answers.PushAction([&](HWND box) {
    during = GetCursor();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  SetCursor(Arrow());
  OpenByPath(session.dir() / "missing.bmp");
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(Wide("ファイルが開けません") + L"\nmissing.bmp: the file cannot be read",
            answers.seen()[0].text);
  EXPECT_EQ(Wait(), during);
  EXPECT_EQ(Arrow(), GetCursor());
}

}  // namespace
}  // namespace pixmuta::gui_test
