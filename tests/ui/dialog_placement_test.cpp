#include <gtest/gtest.h>

#include "ui/logic/dialog_placement.h"

namespace pixmuta::ui {

// Found by argument-dependent lookup, for the failure messages.
std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

const ScreenRect kWork{0, 0, 1280, 1024};

TEST(DialogPlacement, CentredOnTheAnchor) {
  struct Case {
    ScreenRect anchor;
    int width, height;
    ScreenRect expected;
  };
  const Case cases[] = {
      {{100, 50, 900, 650}, 300, 200, {350, 250, 650, 450}},
      // An odd difference rounds toward the top left.
      {{0, 0, 101, 51}, 10, 10, {45, 20, 55, 30}},
      // Larger than the anchor: it overhangs evenly.
      {{200, 200, 300, 260}, 300, 100, {100, 180, 400, 280}},
      // A frame partly off the screen's left and top edges.
      {{-400, -100, 400, 500}, 200, 100, {-100, 150, 100, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchor);
    EXPECT_EQ(CentredOn(c.anchor, c.width, c.height), c.expected);
  }
}

TEST(DialogPlacement, KeptOnTheWorkArea) {
  struct Case {
    const char* what;
    ScreenRect rect;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"inside stays", {10, 20, 310, 220}, {10, 20, 310, 220}},
      {"touching the far edges stays", {980, 824, 1280, 1024}, {980, 824, 1280, 1024}},
      {"off the right and bottom", {1200, 1000, 1500, 1200}, {980, 824, 1280, 1024}},
      {"off the left and top", {-50, -30, 250, 170}, {0, 0, 300, 200}},
      {"wider and taller than the area keeps its top left",
       {-10, -10, 1490, 1110},
       {0, 0, 1500, 1120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeptOn(c.rect, kWork), c.expected);
  }
}

TEST(DialogPlacement, KeptOnAWorkAreaThatDoesNotStartAtZero) {
  // A task bar at the top, and a second monitor to the left.
  const ScreenRect work{-1280, 40, 0, 1024};
  EXPECT_EQ(KeptOn(ScreenRect{-100, 0, 200, 200}, work), (ScreenRect{-300, 40, 0, 240}));
}

TEST(DialogPlacement, FilterDialogAtTheViewsTopRight) {
  const ScreenRect view{100, 80, 900, 700};
  EXPECT_EQ(FilterDialogPlace(view, 300, 170, kWork),
            (ScreenRect{900 - kDialogMargin - 300, 80 + kDialogMargin, 900 - kDialogMargin,
                        80 + kDialogMargin + 170}));
  // A frame against the screen's right edge with its view running off it.
  EXPECT_EQ(FilterDialogPlace(ScreenRect{900, 80, 1500, 700}, 300, 170, kWork).right, 1280);
}

TEST(DialogPlacement, HistogramAtTheViewsBottomRight) {
  const ScreenRect view{100, 80, 900, 700};
  const ScreenRect place = HistogramDialogPlace(view, 430, 260, 170, kWork);
  EXPECT_EQ(place, (ScreenRect{900 - kDialogMargin - 430, 700 - kDialogMargin - 260,
                               900 - kDialogMargin, 700 - kDialogMargin}));
  // It does not cover where the filter dialog goes.
  const ScreenRect filter = FilterDialogPlace(view, 300, 170, kWork);
  EXPECT_GE(place.top, filter.bottom);
}

// At a larger DPI the frame passes the margin scaled.
TEST(DialogPlacement, TheMarginGivenIsKeptOnEverySide) {
  const ScreenRect view{100, 80, 900, 700};
  EXPECT_EQ(FilterDialogPlace(view, 300, 170, kWork, 16), (ScreenRect{584, 96, 884, 266}));
  EXPECT_EQ(HistogramDialogPlace(view, 430, 260, 170, kWork, 12), (ScreenRect{458, 428, 888, 688}));
  // In a short view: below the filter dialog, a margin above it and one below.
  EXPECT_EQ(HistogramDialogPlace(ScreenRect{100, 80, 900, 380}, 430, 260, 170, kWork, 16).top,
            80 + 16 + 170 + 16);
}

TEST(DialogPlacement, HistogramBelowTheFilterDialogInAShortView) {
  const ScreenRect view{100, 80, 900, 380};
  const ScreenRect place = HistogramDialogPlace(view, 430, 260, 170, kWork);
  EXPECT_EQ(place.top, 80 + kDialogMargin + 170 + kDialogMargin);
  EXPECT_EQ(place.right, 900 - kDialogMargin);
  // Near the screen's bottom it is pushed back up onto the work area.
  const ScreenRect low =
      HistogramDialogPlace(ScreenRect{100, 700, 900, 1000}, 430, 260, 170, kWork);
  EXPECT_EQ(low.bottom, 1024);
}

TEST(DialogPlacement, ModelessDialogFollowsTheFrameUntilMoved) {
  const ScreenRect byFrame{500, 100, 800, 270};
  const ScreenRect template0{0, 0, 300, 170};
  struct Case {
    const char* what;
    ScreenRect current;
    bool placedBefore;
    ScreenRect placedAt;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"first showing goes by the frame", template0, false, {}, byFrame},
      {"not moved since: by the frame again",
       {400, 90, 700, 260},
       true,
       {400, 90, 700, 260},
       byFrame},
      {"moved by the user: stays",
       {20, 600, 320, 770},
       true,
       {400, 90, 700, 260},
       {20, 600, 320, 770}},
      {"moved half off the screen: back onto it",
       {1100, 600, 1400, 770},
       true,
       {400, 90, 700, 260},
       {980, 600, 1280, 770}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownModelessAt(c.current, c.placedBefore ? &c.placedAt : nullptr, byFrame, kWork),
              c.expected);
  }
}

}  // namespace
}  // namespace pixmuta::ui
