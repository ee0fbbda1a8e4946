// The selection drag with its status texts and clamping, the pixel read-out, and the right
// button in selection mode.

#include <gtest/gtest.h>

#include <vector>

#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

// An 8 x 6 image at 800 %: image pixel (x, y) covers client pixels 8x..8x+7, 8y..8y+7.
class DragOnImage : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenTestImage(session_, 8, 6, PositionColour);
    Command(IDM_ZOOM_FIRST + 9);
    Pump();
  }
  static image::SelectionRect Selection() { return ui::ViewDocument()->selection; }
  AppSession session_;
};

struct DragCase {
  const char* name;
  int fromX, fromY, toX, toY;
  image::SelectionRect selection;
  const char* status;
};

const DragCase kDrags[] = {
    {"forward", 9, 9, 30, 20, {1, 1, 3, 2}, "(1,1)-(3,2)  ｸﾘｯﾌﾟ[3×2]"},
    {"backward", 30, 20, 9, 9, {3, 2, 1, 1}, "(3,2)-(1,1)  ｸﾘｯﾌﾟ[3×2]"},
    {"past the image's far edges", 9, 9, 500, 400, {1, 1, 7, 5}, "(1,1)-(7,5)  ｸﾘｯﾌﾟ[7×5]"},
    {"above and left of the client area",
     20,
     20,
     -40,
     -30,
     {2, 2, 0, 0},
     "(2,2)-(0,0)  ｸﾘｯﾌﾟ[3×3]"},
    {"within one pixel's column", 17, 9, 20, 30, {2, 1, 2, 3}, "(0,0)-(7,5)  ｸﾘｯﾌﾟ[8×6]"},
};

TEST_F(DragOnImage, SelectionFollowsTheMouseWithinTheImage) {
  for (const DragCase& drag : kDrags) {
    SCOPED_TRACE(drag.name);
    Drag(ViewWindow(), drag.fromX, drag.fromY, drag.toX, drag.toY);
    const image::SelectionRect got = Selection();
    EXPECT_EQ(drag.selection.x1, got.x1);
    EXPECT_EQ(drag.selection.y1, got.y1);
    EXPECT_EQ(drag.selection.x2, got.x2);
    EXPECT_EQ(drag.selection.y2, got.y2);
    EXPECT_EQ(Wide(drag.status), StatusText());
    EXPECT_FALSE(ui::ViewDragging());
    EXPECT_NE(GetCapture(), ViewWindow());
  }
}

TEST_F(DragOnImage, ClickWithoutMovingSelectsTheWholeImage) {
  MouseDown(ViewWindow(), 20, 20);
  MouseMove(ViewWindow(), 20, 20, true);
  EXPECT_EQ(Wide("(0,0)-(7,5)  ｸﾘｯﾌﾟ[8×6]"), StatusText());
  MouseUp(ViewWindow(), 20, 20);
  Pump();
  const image::PixelRange range = image::NormaliseSelection(Selection(), 8, 6);
  EXPECT_EQ(0, range.left);
  EXPECT_EQ(0, range.top);
  EXPECT_EQ(7, range.right);
  EXPECT_EQ(5, range.bottom);
}

// The client pixels of row y from x = left to right inclusive.
std::vector<COLORREF> RowPixels(int y, int left, int right) {
  std::vector<COLORREF> row;
  for (int x = left; x <= right; ++x) row.push_back(WindowPixel(ViewWindow(), x, y));
  return row;
}

TEST_F(DragOnImage, OutlineIsDrawnAndErasedByXor) {
  // The outline runs along the selected pixels' outer view pixels: (8, 8) to (31, 23).
  const std::vector<COLORREF> before = RowPixels(8, 8, 31);
  const std::vector<COLORREF> belowBefore = RowPixels(9, 8, 31);
  Drag(ViewWindow(), 9, 9, 30, 20);
  const std::vector<COLORREF> outlined = RowPixels(8, 8, 31);
  EXPECT_NE(before, outlined);
  // Dotted: some of its pixels keep the image's colour.
  int kept = 0;
  for (std::size_t i = 0; i < before.size(); ++i) kept += before[i] == outlined[i];
  EXPECT_GT(kept, 0);
  // The row below it is the image.
  EXPECT_EQ(belowBefore, RowPixels(9, 8, 31));
  // A repaint draws the same outline again.
  InvalidateRect(ViewWindow(), nullptr, FALSE);
  EXPECT_EQ(outlined, RowPixels(8, 8, 31));
  // A click elsewhere removes it: a degenerate selection has no outline.
  Drag(ViewWindow(), 50, 40, 50, 40);
  EXPECT_EQ(before, RowPixels(8, 8, 31));
}

TEST_F(DragOnImage, FilterRunsOverTheDraggedSelection) {
  Drag(ViewWindow(), 9, 9, 30, 20);
  RunViewFilter("0", "0", "0");
  const ImagePixels pixels = CurrentImagePixels();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool selected = x >= 1 && x <= 3 && y >= 1 && y <= 2;
      const Rgb expected = selected ? Rgb{0, 0, 0} : PositionColour(x, y);
      EXPECT_EQ(expected, pixels.at(x, y)) << x << "," << y;
    }
}

TEST_F(DragOnImage, PixelReadOutAndItsEnd) {
  MouseMove(ViewWindow(), 17, 9);
  EXPECT_EQ(Wide("X:2 Y:1  RGB(32,16,200)"), StatusText());
  MouseMove(ViewWindow(), 63, 47);
  EXPECT_EQ(Wide("X:7 Y:5  RGB(112,80,200)"), StatusText());
  MouseMove(ViewWindow(), 64, 20);
  EXPECT_EQ(L"", StatusText());
}

TEST_F(DragOnImage, RightButtonShowsTheFilterDialog) {
  ASSERT_FALSE(IsWindowVisible(ui::App().filterDialog));
  MouseDown(ViewWindow(), 80, 80, true);  // outside the image: nothing
  Pump();
  EXPECT_FALSE(IsWindowVisible(ui::App().filterDialog));
  MouseDown(ViewWindow(), 20, 20, true);
  MouseUp(ViewWindow(), 20, 20, true);
  Pump();
  EXPECT_TRUE(IsWindowVisible(ui::App().filterDialog));
}

TEST_F(DragOnImage, CommandsThatDropTheImageWaitForTheDragToEnd) {
  MouseDown(ViewWindow(), 9, 9);
  MouseMove(ViewWindow(), 30, 20, true);
  Command(IDM_CLOSE);
  Command(IDM_ZOOM_FIRST);
  Pump();
  EXPECT_TRUE(HasOpenImage());
  EXPECT_EQ(9, CheckedZoomPosition());
  MouseUp(ViewWindow(), 30, 20);
  Command(IDM_CLOSE);
  Pump();
  EXPECT_FALSE(HasOpenImage());
}

TEST_F(DragOnImage, UndoWaitsForTheDragToEnd) {
  RunViewFilter("255-r", "0", "b");
  const ImagePixels filtered = CurrentImagePixels();
  ASSERT_NE(PositionColour(2, 1).red, filtered.at(2, 1).red);
  MouseDown(ViewWindow(), 9, 9);
  MouseMove(ViewWindow(), 30, 20, true);
  ASSERT_TRUE(ui::ViewDragging());
  Command(IDM_UNDO);
  Pump();
  EXPECT_EQ(filtered.pixels, CurrentImagePixels().pixels);
  MouseUp(ViewWindow(), 30, 20);
  Command(IDM_UNDO);
  Pump();
  const ImagePixels pixels = CurrentImagePixels();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(PositionColour(x, y), pixels.at(x, y)) << x << "," << y;
}

TEST_F(DragOnImage, LosingTheCaptureEndsTheDrag) {
  MouseDown(ViewWindow(), 9, 9);
  MouseMove(ViewWindow(), 30, 20, true);
  ASSERT_TRUE(ui::ViewDragging());
  ReleaseCapture();
  Pump();
  EXPECT_FALSE(ui::ViewDragging());
  Command(IDM_CLOSE);
  Pump();
  EXPECT_FALSE(HasOpenImage());
}

}  // namespace
}  // namespace pixmuta::gui_test
