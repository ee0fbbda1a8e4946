// Zooming by menu command, by clicks in zoom mode and through the toolbar's pop-up; the
// check marks of the zoom and cursor menus; the painted pixels at a known zoom.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

// Checks that the zoom level, however it is chosen, shows up alike in the title, the menu's check
// mark and the painted pixels. Levels are commands counted from IDM_ZOOM_FIRST, and that offset is
// also the position of the checked menu item, so 4 stands for 100 % and 5 for 200 %. The tests
// choose a level by command, by mouse click or from the pop-up, let the messages run with Pump,
// and then read the window back.
struct ZoomCase {
  int command;
  const char* percentText;
  // A client pixel and the image pixel it shows.
  int viewX, viewY, imageX, imageY;
};

// Above 100 % the image pixel is the client coordinate divided by the factor, rounded down: at 300
// % client (8, 9) shows (2, 3). At 800 % client (63, 47) is the last view pixel of the 8 x 6 image
// and shows (7, 5).
const ZoomCase kZoomCases[] = {
    {IDM_ZOOM_FIRST + 4, "(100％)", 5, 3, 5, 3}, {IDM_ZOOM_FIRST + 5, "(200％)", 5, 3, 2, 1},
    {IDM_ZOOM_FIRST + 6, "(300％)", 8, 9, 2, 3}, {IDM_ZOOM_FIRST + 9, "(800％)", 63, 47, 7, 5},
    {IDM_ZOOM_LAST, "(1600％)", 17, 31, 1, 1},
};

TEST(ViewZoom, MenuCommandSetsTitleCheckMarkAndPaintedSize) {
  AppSession session;
  OpenTestImage(session, 8, 6, PositionColour);
  // All cases run in one session, and the checks after the loop rely on the last entry leaving the
  // view at 1600 %.
  for (const ZoomCase& zoom : kZoomCases) {
    SCOPED_TRACE(zoom.percentText);
    Command(zoom.command);
    Pump();
    EXPECT_EQ(Wide("Pixmuta - test.bmp [8×6] ") + Wide(zoom.percentText), FrameTitle());
    EXPECT_EQ(zoom.command - IDM_ZOOM_FIRST, CheckedZoomPosition());
    EXPECT_EQ(PositionColour(zoom.imageX, zoom.imageY),
              ToRgb(WindowPixel(ViewWindow(), zoom.viewX, zoom.viewY)));
  }
  // At 1600 % the image is 128 x 96 view pixels; beyond it the background.
  EXPECT_EQ(PositionColour(7, 5), ToRgb(WindowPixel(ViewWindow(), 127, 95)));
  // Column 128 and row 96 are the first ones outside the image, as 8 * 16 = 128 and 6 * 16 = 96.
  EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), 128, 10));
  EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), 10, 96));
}

TEST(ViewZoom, TenPercentShrinksTheImage) {
  AppSession session;
  // Three flat areas, red on the left, green at the top right and blue below it. At 10 % the 200 x
  // 100 image covers 20 x 10 view pixels and the areas meet at column 10 and row 5. The points
  // tested lie away from these borders, so the exact pixel sampled does not matter.
  OpenTestImage(session, 200, 100, [](int x, int y) {
    return x < 100 ? Rgb{250, 0, 0} : y < 50 ? Rgb{0, 250, 0} : Rgb{0, 0, 250};
  });
  Command(IDM_ZOOM_FIRST);
  Pump();
  // The extra parentheses keep the macro from splitting the braced colour at its commas.
  EXPECT_EQ((Rgb{250, 0, 0}), ToRgb(WindowPixel(ViewWindow(), 3, 3)));
  EXPECT_EQ((Rgb{0, 250, 0}), ToRgb(WindowPixel(ViewWindow(), 15, 2)));
  EXPECT_EQ((Rgb{0, 0, 250}), ToRgb(WindowPixel(ViewWindow(), 15, 8)));
  EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), 20, 3));
  EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), 3, 10));
}

TEST(ViewZoom, ZoomCommandsNeedAnImage) {
  AppSession session;
  Command(IDM_ZOOM_FIRST + 7);
  Pump();
  EXPECT_EQ(L"Pixmuta", FrameTitle());
  // Demands only that the refused level is not checked, and leaves open which one is.
  EXPECT_NE(7, CheckedZoomPosition());
}

TEST(ViewZoom, ClicksInZoomModeKeepTheClickedPixelUnderTheMouse) {
  AppSession session;
  OpenTestImage(session, 1200, 1000, GridColour);
  Command(IDM_ZOOM_CURSOR);
  Pump();
  // At 100 % client (120, 90) is image pixel (120, 90); zoomed in, it stays there.
  MouseDown(ViewWindow(), 120, 90);
  MouseUp(ViewWindow(), 120, 90);
  Pump();
  EXPECT_EQ(Wide("Pixmuta - test.bmp [1200×1000] (200％)"), FrameTitle());
  EXPECT_EQ(5, CheckedZoomPosition());
  // For example, a scroll position of (120, 90) does this at 200 %: (120 + 120) / 2 = 120 and (90
  // + 90) / 2 = 90.
  EXPECT_EQ(GridColour(120, 90), ToRgb(WindowPixel(ViewWindow(), 120, 90)));
  // The read-out follows mouse movement, so the mouse is moved to get the text for the new zoom.
  MouseMove(ViewWindow(), 120, 90);
  EXPECT_EQ(Wide("X:120 Y:90  RGB(120,90,77)"), StatusText());

  MouseDown(ViewWindow(), 120, 90);
  MouseUp(ViewWindow(), 120, 90);
  Pump();
  EXPECT_EQ(6, CheckedZoomPosition());
  EXPECT_EQ(GridColour(120, 90), ToRgb(WindowPixel(ViewWindow(), 120, 90)));

  // The right button zooms out again.
  MouseDown(ViewWindow(), 120, 90, true);
  MouseUp(ViewWindow(), 120, 90, true);
  MouseDown(ViewWindow(), 120, 90, true);
  MouseUp(ViewWindow(), 120, 90, true);
  Pump();
  // Two right clicks undo the two left ones, from 6 over 5 back to 4.
  EXPECT_EQ(4, CheckedZoomPosition());
  EXPECT_EQ(GridColour(120, 90), ToRgb(WindowPixel(ViewWindow(), 120, 90)));
}

TEST(ViewZoom, ZoomingOutAtTheSmallestLevelChangesNothing) {
  AppSession session;
  OpenTestImage(session, 50, 40, GridColour);
  Command(IDM_ZOOM_FIRST);
  Command(IDM_ZOOM_CURSOR);
  Pump();
  const std::wstring title = FrameTitle();
  // At 10 % the 50 x 40 image is only 5 x 4 view pixels, and (2, 2) still lies on it.
  MouseDown(ViewWindow(), 2, 2, true);
  MouseUp(ViewWindow(), 2, 2, true);
  Pump();
  EXPECT_EQ(title, FrameTitle());
  EXPECT_EQ(0, CheckedZoomPosition());
}

TEST(ViewZoom, CursorModeChecksItsMenuItemAndToolbarButton) {
  AppSession session;
  // The toolbar buttons carry the same ids as the menu commands.
  auto toolbarChecked = [](int id) {
    return SendMessageW(ui::App().toolbar, TB_ISBUTTONCHECKED, id, 0) != 0;
  };
  EXPECT_TRUE(ViewMenuChecked(1, 0));
  EXPECT_FALSE(ViewMenuChecked(1, 1));
  EXPECT_TRUE(toolbarChecked(IDM_SELECT_CURSOR));
  Command(IDM_ZOOM_CURSOR);
  Pump();
  EXPECT_FALSE(ViewMenuChecked(1, 0));
  EXPECT_TRUE(ViewMenuChecked(1, 1));
  EXPECT_TRUE(toolbarChecked(IDM_ZOOM_CURSOR));
  EXPECT_FALSE(toolbarChecked(IDM_SELECT_CURSOR));
  Command(IDM_SELECT_CURSOR);
  Pump();
  EXPECT_TRUE(ViewMenuChecked(1, 0));
  EXPECT_FALSE(ViewMenuChecked(1, 1));
  EXPECT_TRUE(toolbarChecked(IDM_SELECT_CURSOR));
}

TEST(ViewZoom, PopupMenuChoiceZooms) {
  AppSession session;
  OpenTestImage(session, 8, 6, PositionColour);
  // The pop-up's own loop reads these keys: the first selects 10 %, the second 25 %.
  HWND frame = ui::App().frame;
  // The keys are posted before the command, because the pop-up keeps control until a choice is
  // made. They wait in the queue until its loop fetches them.
  PostMessageW(frame, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(frame, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(frame, WM_KEYDOWN, VK_RETURN, 0);
  Command(IDM_ZOOM_POPUP);
  Pump();
  EXPECT_EQ(1, CheckedZoomPosition());
  EXPECT_EQ(Wide("Pixmuta - test.bmp [8×6] (25％)"), FrameTitle());
}

}  // namespace
}  // namespace pixmuta::gui_test
