#include "ui/logic/view_input.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using view_test::OpenView;

TEST(WheelAction, ModifiersChooseScrollSidewaysOrZoom) {
  struct Case {
    bool sideways, shift, control, hasImage, dragging;
    WheelAction action;
  };
  const Case cases[] = {
      {false, false, false, true, false, WheelAction::kScrollDown},
      {false, true, false, true, false, WheelAction::kScrollRight},
      {true, false, false, true, false, WheelAction::kScrollRight},
      {false, false, true, true, false, WheelAction::kZoom},
      {false, true, true, true, false, WheelAction::kZoom},
      // The sideways wheel never zooms.
      {true, false, true, true, false, WheelAction::kScrollRight},
      // Nothing without an image or during a drag.
      {false, false, false, false, false, WheelAction::kNone},
      {false, false, true, false, false, WheelAction::kNone},
      {false, false, false, true, true, WheelAction::kNone},
      {false, false, true, true, true, WheelAction::kNone},
      {true, false, false, true, true, WheelAction::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.sideways << c.shift << c.control << c.hasImage << c.dragging);
    EXPECT_EQ(WheelActionFor(c.sideways, c.shift, c.control, c.hasImage, c.dragging), c.action);
  }
}

// A notch is the number of lines times 16, so 3 lines give 48 pixels. The setting -1 means a page,
// which is the second argument, and lines are capped at 2^20 before the multiplication.
TEST(WheelNotch, LinesOfSixteenPixelsOrAPage) {
  EXPECT_EQ(WheelNotchPixels(3, 400), 48);
  EXPECT_EQ(WheelNotchPixels(1, 400), 16);
  EXPECT_EQ(WheelNotchPixels(0, 400), 0);
  EXPECT_EQ(WheelNotchPixels(-1, 400), 400);
  EXPECT_EQ(WheelNotchPixels(-1, 0), 0);
  // An absurd setting stays a number the scroll range then limits.
  EXPECT_EQ(WheelNotchPixels(4000000000LL, 400), (1LL << 20) * 16);
}

// A turn of 120 is one notch, and the second argument is what a notch is worth: -240 at 48 gives
// -2 x 48 = -96. Nothing is left over, so one object serves all four calls.
TEST(WheelTurns, WholeNotchesActAtOnce) {
  WheelTurns turns;
  EXPECT_EQ(turns.Take(120, 48), 48);
  EXPECT_EQ(turns.Take(-240, 48), -96);
  EXPECT_EQ(turns.Take(120, 1), 1);
  EXPECT_EQ(turns.Take(360, 1), 3);
}

TEST(WheelTurns, PiecesAddUpAndTheRestIsKept) {
  // A touch pad: eight pieces of 15 make one notch of 48 pixels, 6 pixels a piece.
  WheelTurns turns;
  long long total = 0;
  for (int i = 0; i < 8; ++i) {
    const long long step = turns.Take(15, 48);
    EXPECT_EQ(step, 6);
    total += step;
  }
  EXPECT_EQ(total, 48);
  // For zoom steps the pieces wait for a whole notch.
  WheelTurns zoom;
  EXPECT_EQ(zoom.Take(40, 1), 0);
  EXPECT_EQ(zoom.Take(40, 1), 0);
  EXPECT_EQ(zoom.Take(40, 1), 1);
  // The notch before used up the rest exactly (3 x 40 = 120), so the turn back starts from zero
  // and needs -120 in all.
  EXPECT_EQ(zoom.Take(-60, 1), 0);
  EXPECT_EQ(zoom.Take(-60, 1), -1);
}

TEST(WheelTurns, TurningBackDropsTheRest) {
  WheelTurns zoom;
  EXPECT_EQ(zoom.Take(100, 1), 0);
  // Without the drop, 100 - 100 would leave nothing and the next -20 would not count.
  EXPECT_EQ(zoom.Take(-100, 1), 0);
  // The rest is -100 from the call before, and -120 completes a notch backwards.
  EXPECT_EQ(zoom.Take(-20, 1), -1);
  zoom.Take(100, 1);
  zoom.Reset();
  EXPECT_EQ(zoom.Take(20, 1), 0);
  // A turn of 0 is no change of direction: the rest of 20 survives it, and the next 100 completes
  // the notch.
  EXPECT_EQ(zoom.Take(0, 1), 0);
  EXPECT_EQ(zoom.Take(100, 1), 1);
}

// The result is the distance that can really be scrolled, not the new position. At 590 of 600 a
// request of 48 gives 10, and from 100 a request of -200 gives -100. The huge requests show that
// limiting happens in the wide type, before the value is narrowed. An image that fits has the
// range 0, so nothing moves.
TEST(ClampedScrollDelta, StaysInsideTheRange) {
  ViewGeometry view = OpenView(1000, 800, 300, 200);  // hMax 700, vMax 600
  view.hPos = 100;
  view.vPos = 590;
  EXPECT_EQ(ClampedScrollDelta(view, true, 48), 10);
  EXPECT_EQ(ClampedScrollDelta(view, true, -48), -48);
  EXPECT_EQ(ClampedScrollDelta(view, true, -100000000000LL), -590);
  EXPECT_EQ(ClampedScrollDelta(view, false, -200), -100);
  EXPECT_EQ(ClampedScrollDelta(view, false, 1LL << 40), 600);
  const ViewGeometry fits = OpenView(100, 100, 300, 200);
  EXPECT_EQ(ClampedScrollDelta(fits, true, 48), 0);
  ViewGeometry none;
  EXPECT_EQ(ClampedScrollDelta(none, true, 48), 0);
}

TEST(KeyScroll, ArrowsPagesHomeAndEnd) {
  ViewGeometry view = OpenView(1000, 800, 300, 200);  // hMax 700, vMax 600
  // Both positions are in the middle of their ranges, so no step here is cut short. Home and End
  // act on the vertical axis alone: from 300 they go -300 to the start and +300 to the limit of
  // 600. A page is the client height, 200.
  view.hPos = 350;
  view.vPos = 300;
  struct Case {
    ViewKey key;
    bool vertical;
    int delta;
  };
  const Case cases[] = {
      {ViewKey::kLeft, false, -16}, {ViewKey::kRight, false, 16},   {ViewKey::kUp, true, -16},
      {ViewKey::kDown, true, 16},   {ViewKey::kPageUp, true, -200}, {ViewKey::kPageDown, true, 200},
      {ViewKey::kHome, true, -300}, {ViewKey::kEnd, true, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    const KeyScroll scroll = KeyScrollFor(view, c.key, false);
    EXPECT_EQ(scroll.vertical, c.vertical);
    EXPECT_EQ(scroll.delta, c.delta);
    EXPECT_EQ(KeyScrollFor(view, c.key, true).delta, 0) << "during a drag";
  }
}

TEST(KeyScroll, StopsAtTheEndsAndDoesNothingWithoutAnImage) {
  ViewGeometry view = OpenView(1000, 800, 300, 200);
  view.vPos = 590;
  // Only 10 pixels are left below 590, so a line of 16 and a page of 200 both end at the limit.
  EXPECT_EQ(KeyScrollFor(view, ViewKey::kDown, false).delta, 10);
  EXPECT_EQ(KeyScrollFor(view, ViewKey::kPageDown, false).delta, 10);
  EXPECT_EQ(KeyScrollFor(view, ViewKey::kLeft, false).delta, 0);
  EXPECT_EQ(KeyScrollFor(view, ViewKey::kHome, false).delta, -590);
  const ViewGeometry none;
  for (ViewKey key : {ViewKey::kDown, ViewKey::kRight, ViewKey::kPageDown, ViewKey::kEnd}) {
    EXPECT_EQ(KeyScrollFor(none, key, false).delta, 0);
  }
}

TEST(EdgeScroll, FasterTheFurtherPastTheEdgeUpToAPage) {
  struct Case {
    int v, client, pixels;
  };
  const Case cases[] = {
      {0, 300, 0},       {150, 300, 0},      {299, 300, 0},  {-1, 300, -17},
      {-100, 300, -116}, {-5000, 300, -300}, {300, 300, 17}, {350, 300, 67},
      {9000, 300, 300},  {0, 0, 1},          {-40, 10, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " in " << c.client);
    EXPECT_EQ(EdgeScrollPixels(c.v, c.client), c.pixels);
  }
}

}  // namespace
}  // namespace pixmuta::ui
