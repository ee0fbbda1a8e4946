// The mouse wheel and the keys: the wheel scrolls (Shift and the sideways wheel sideways),
// Ctrl+wheel zooms about the pixel under the mouse, the arrows, Page Up/Down, Home and End
// scroll, Ctrl+Z undoes and Ctrl+S saves as; none of them acts during a selection drag.

#include <windows.h>

#include <gtest/gtest.h>

#include "frame_helpers.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

Rgb ColumnColour(int x, int) { return Rgb{std::uint8_t(x), std::uint8_t(x >> 8), 9}; }
Rgb RowColour(int, int y) { return Rgb{9, std::uint8_t(y), std::uint8_t(y >> 8)}; }
Rgb BothColour(int x, int y) {
  return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) | (y >> 8) << 4)};
}

int Setting(UINT which) {
  UINT value = 3;
  SystemParametersInfoW(which, 0, &value, 0);
  return static_cast<int>(value);
}
// What one notch scrolls, in view pixels: the system's lines (or characters) of 16 pixels.
int NotchPixels() { return Setting(SPI_GETWHEELSCROLLLINES) * 16; }
int SidewaysNotchPixels() { return Setting(SPI_GETWHEELSCROLLCHARS) * 16; }

// A wheel message as the system gives it to the window with the focus, the frame: the
// mouse at a client point of the view, in screen coordinates.
void Wheel(int delta, WORD keys = 0, POINT client = {40, 30}, bool sideways = false) {
  ClientToScreen(ViewWindow(), &client);
  SendMessageW(ui::App().frame, sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
               MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))),
               MAKELPARAM(client.x, client.y));
  Pump();
}

int VPos() { return GetScrollPos(ViewWindow(), SB_VERT); }
int HPos() { return GetScrollPos(ViewWindow(), SB_HORZ); }

TEST(ViewWheel, TurnsScrollUpAndDown) {
  AppSession session;
  OpenTestImage(session, 8, 2000, RowColour);
  const int notch = NotchPixels();
  ASSERT_GT(notch, 0);
  Wheel(-120);  // towards the user: further down the image
  EXPECT_EQ(notch, VPos());
  EXPECT_EQ(RowColour(0, notch), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
  Wheel(-240);
  EXPECT_EQ(3 * notch, VPos());
  Wheel(120);
  EXPECT_EQ(2 * notch, VPos());
  Wheel(1200);  // beyond the top
  EXPECT_EQ(0, VPos());
  EXPECT_EQ(RowColour(0, 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
}

TEST(ViewWheel, ATouchPadsSmallPiecesAddUpToANotch) {
  AppSession session;
  OpenTestImage(session, 8, 2000, RowColour);
  for (int i = 0; i < 8; ++i) Wheel(-15);
  EXPECT_EQ(NotchPixels(), VPos());
}

TEST(ViewWheel, ShiftAndTheSidewaysWheelScrollSideways) {
  AppSession session;
  OpenTestImage(session, 2000, 8, ColumnColour);
  Wheel(-120, MK_SHIFT);
  EXPECT_EQ(NotchPixels(), HPos());
  EXPECT_EQ(ColumnColour(NotchPixels(), 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
  Wheel(120, 0, {40, 30}, true);  // tilted to the right
  EXPECT_EQ(NotchPixels() + SidewaysNotchPixels(), HPos());
  Wheel(-120, 0, {40, 30}, true);
  EXPECT_EQ(NotchPixels(), HPos());
  EXPECT_EQ(ColumnColour(NotchPixels(), 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
}

TEST(ViewWheel, CtrlWheelZoomsAStepKeepingThePixelUnderTheMouse) {
  AppSession session;
  OpenTestImage(session, 3000, 3000, BothColour);  // larger than the view even at 75 %
  // Scrolled first, far enough that zooming out to 75 % needs no scroll position below 0.
  Wheel(-600);
  Wheel(-600, MK_SHIFT);
  const POINT mouse = {150, 110};
  const Rgb under = ToRgb(WindowPixel(ViewWindow(), mouse.x, mouse.y));
  const int scrolled = 5 * NotchPixels();
  ASSERT_EQ(scrolled, VPos());
  EXPECT_EQ(BothColour(mouse.x + scrolled, mouse.y + scrolled), under);

  struct Step {
    int delta;
    int zoomPosition;
    const char* percent;
  };
  const Step steps[] = {{120, 5, "(200％)"},
                        {120, 6, "(300％)"},
                        {-120, 5, "(200％)"},
                        {-120, 4, "(100％)"},
                        {-120, 3, "(75％)"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.percent);
    Wheel(step.delta, MK_CONTROL, mouse);
    EXPECT_EQ(step.zoomPosition, CheckedZoomPosition());
    EXPECT_EQ(Wide("Pixmuta - test.bmp [3000×3000] ") + Wide(step.percent), FrameTitle());
    EXPECT_EQ(under, ToRgb(WindowPixel(ViewWindow(), mouse.x, mouse.y)));
  }
}

TEST(ViewWheel, CtrlWheelWithTheMouseOffTheViewZoomsAboutItsMiddle) {
  AppSession session;
  OpenTestImage(session, 3000, 3000, BothColour);
  Wheel(-600);
  Wheel(-600, MK_SHIFT);
  RECT client;
  GetClientRect(ViewWindow(), &client);
  const POINT middle = {client.right / 2, client.bottom / 2};
  const Rgb under = ToRgb(WindowPixel(ViewWindow(), middle.x, middle.y));
  Wheel(120, MK_CONTROL, {middle.x, -30});  // over the toolbar
  EXPECT_EQ(5, CheckedZoomPosition());
  EXPECT_EQ(under, ToRgb(WindowPixel(ViewWindow(), middle.x, middle.y)));
}

TEST(ViewWheel, CtrlWheelInPiecesWaitsForAWholeNotch) {
  AppSession session;
  OpenTestImage(session, 300, 200, BothColour);
  Wheel(60, MK_CONTROL);
  EXPECT_EQ(4, CheckedZoomPosition());
  Wheel(60, MK_CONTROL);
  EXPECT_EQ(5, CheckedZoomPosition());
}

TEST(ViewWheel, NothingWithoutAnImageAndNoEndlessHandingOn) {
  AppSession session;
  Wheel(-120);
  Wheel(120, MK_CONTROL);
  // Straight to the view as well: it keeps the message rather than passing it up.
  SendMessageW(ViewWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  SendMessageW(ViewWindow(), WM_MOUSEHWHEEL, MAKEWPARAM(0, 120), 0);
  Pump();
  EXPECT_EQ(L"Pixmuta", FrameTitle());
  EXPECT_FALSE(HasOpenImage());
}

void Key(WORD key) {
  TypeChord({key});
  PumpUntil([] { return false; }, 150);
}

TEST(ViewKeys, ArrowsPagesHomeAndEndScroll) {
  AppSession session;
  OpenTestImage(session, 1500, 1500, BothColour);
  FocusFrame();
  RECT client;
  GetClientRect(ViewWindow(), &client);
  const int vMax = 1500 - client.bottom;
  struct KeyCase {
    WORD key;
    int hPos, vPos;  // after the key
  };
  const KeyCase keys[] = {
      {VK_DOWN, 0, 16},
      {VK_DOWN, 0, 32},
      {VK_UP, 0, 16},
      {VK_RIGHT, 16, 16},
      {VK_LEFT, 0, 16},
      {VK_LEFT, 0, 16},
      {VK_NEXT, 0, 16 + client.bottom},
      {VK_PRIOR, 0, 16},
      {VK_END, 0, vMax},
      {VK_DOWN, 0, vMax},
      {VK_HOME, 0, 0},
  };
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.key);
    Key(k.key);
    EXPECT_EQ(k.hPos, HPos());
    EXPECT_EQ(k.vPos, VPos());
    EXPECT_EQ(BothColour(k.hPos + 5, k.vPos + 5), ToRgb(WindowPixel(ViewWindow(), 5, 5)));
  }
}

TEST(ViewKeys, CtrlZUndoesAsCtrlUDoes) {
  AppSession session;
  OpenTestImage(session, 6, 4, PositionColour);
  RunViewFilter("255-r", "g", "b");
  ASSERT_EQ(255 - PositionColour(1, 1).red, CurrentImagePixels().at(1, 1).red);
  FocusFrame();
  TypeChord({VK_CONTROL, 'Z'});
  EXPECT_TRUE(
      PumpUntil([] { return CurrentImagePixels().at(1, 1) == PositionColour(1, 1); }, 3000));
  EXPECT_EQ(PositionColour(1, 1), ToRgb(WindowPixel(ViewWindow(), 1, 1)));
}

TEST(ViewInput, NothingActsDuringASelectionDrag) {
  AppSession session;
  OpenTestImage(session, 1500, 1500, BothColour);
  RunViewFilter("r", "g", "255-b");  // something for Ctrl+Z to undo
  const ImagePixels filtered = CurrentImagePixels();
  FocusFrame();
  BoxAnswers answers;  // no dialog may open
  MouseDown(ViewWindow(), 20, 20);
  MouseMove(ViewWindow(), 60, 50, true);
  ASSERT_TRUE(ui::ViewDragging());

  Wheel(-120);
  Wheel(-120, MK_SHIFT);
  Wheel(120, MK_CONTROL, {60, 50});
  Wheel(120, 0, {60, 50}, true);
  for (WORD key : {VK_DOWN, VK_RIGHT, VK_NEXT, VK_END}) Key(key);
  TypeChord({VK_CONTROL, 'Z'});
  TypeChord({VK_CONTROL, 'S'});
  TypeChord({VK_CONTROL, 'V'});
  PumpUntil([] { return false; }, 300);

  EXPECT_EQ(0, HPos());
  EXPECT_EQ(0, VPos());
  EXPECT_EQ(4, CheckedZoomPosition());
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_EQ(filtered.at(30, 30), CurrentImagePixels().at(30, 30));
  MouseUp(ViewWindow(), 60, 50);
  Pump();
  EXPECT_FALSE(ui::ViewDragging());
  // Afterwards they act again.
  Wheel(-120);
  EXPECT_EQ(NotchPixels(), VPos());
}

}  // namespace
}  // namespace pixmuta::gui_test
