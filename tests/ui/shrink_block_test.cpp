#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filter/test_image.h"
#include "ui/logic/shrink_block.h"
#include "ui/logic/view_geometry.h"
#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using filter::testing::MakeImage;
using filter::testing::PixelAt;
using filter::testing::Rgb;
using view_test::OpenView;
using view_test::PercentOf;

// Neighbouring pixels differ in every channel that moves, so a block off by one column or
// row shows.
Rgb Pattern(int x, int y) {
  return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x * 7 + y * 3)};
}

// The block the view must draw, built the slow way: for every destination pixel the image
// pixel ToImage names for its client column and row, read straight from the image. Rows
// bottom-up, padded to 4 bytes with 0.
std::vector<std::uint8_t> ReferenceBlock(const image::ImageBuffer& image, const ViewGeometry& view,
                                         const PaintPlan& plan) {
  const int z = PercentOf(view);
  const int stride = (plan.dstW * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> bytes(std::size_t(stride) * std::size_t(plan.dstH), 0);
  for (int j = 0; j < plan.dstH; ++j) {
    for (int i = 0; i < plan.dstW; ++i) {
      const int x = ToImage(plan.dstX + i, view.hPos, z, false);
      const int y = ToImage(plan.dstY + j, view.vPos, z, false);
      EXPECT_TRUE(x >= 0 && x < view.imageW && y >= 0 && y < view.imageH)
          << "pixel " << i << "," << j << " names " << x << "," << y;
      if (x < 0 || x >= view.imageW || y < 0 || y >= view.imageH) continue;
      const Rgb colour = PixelAt(image, x, y);
      std::uint8_t* to = &bytes[std::size_t(plan.dstH - 1 - j) * stride + std::size_t(i) * 3];
      to[0] = colour.blue;
      to[1] = colour.green;
      to[2] = colour.red;
    }
  }
  return bytes;
}

// Every zoom below 100 % over a table of image sizes, client sizes and scroll positions,
// all through one block, as the view keeps it: it grows and shrinks between cases, so stale
// bytes of an earlier paint would show.
TEST(ShrinkBlock, SameBytesAsTheMouseMappingReadFromTheImage) {
  const int widths[] = {1, 2, 3, 7, 10, 37, 101, 403};
  const int heights[] = {1, 4, 11, 64, 399};
  const struct { int w, h; } clients[] = {{1, 1}, {3, 2}, {16, 17}, {29, 5}, {50, 64}, {131, 97}};
  ShrunkBlock block;
  int compared = 0;
  for (int imageW : widths) {
    for (int imageH : heights) {
      const image::ImagePtr image = MakeImage(imageW, imageH, Pattern);
      for (int zoomIndex = 0; zoomIndex < kDefaultZoomIndex; ++zoomIndex) {
        for (const auto& client : clients) {
          ViewGeometry view = OpenView(imageW, imageH, client.w, client.h, zoomIndex);
          for (int hPos = 0; hPos <= view.hMax; hPos += 1 + view.hMax / 7) {
            for (int vPos = 0; vPos <= view.vMax; vPos += 1 + view.vMax / 7) {
              view.hPos = hPos;
              view.vPos = vPos;
              SCOPED_TRACE(::testing::Message()
                           << PercentOf(view) << "% image " << imageW << "x" << imageH << " client "
                           << client.w << "x" << client.h << " pos " << hPos << "," << vPos);
              const PaintPlan plan = PaintLayout(view);
              if (plan.srcW == 0 || plan.srcH == 0) {
                EXPECT_FALSE(ShrinkBlock(*image, view, plan, block));
                continue;
              }
              ASSERT_TRUE(ShrinkBlock(*image, view, plan, block));
              ASSERT_EQ(block.width, plan.dstW);
              ASSERT_EQ(block.height, plan.dstH);
              const std::vector<std::uint8_t> expected = ReferenceBlock(*image, view, plan);
              ASSERT_EQ(std::size_t(block.stride) * std::size_t(block.height), expected.size());
              ASSERT_GE(block.pixels.size(), expected.size());
              ASSERT_TRUE(std::equal(expected.begin(), expected.end(), block.pixels.begin()));
              ++compared;
            }
          }
        }
      }
    }
  }
  // The table must reach the comparison, not only the images that zoom to nothing.
  EXPECT_GT(compared, 1000);
}

TEST(ShrinkBlock, TenPercentOfALargeImageScrolledToTheEnd) {
  const image::ImagePtr image = MakeImage(2345, 1789, Pattern);
  ViewGeometry view = OpenView(2345, 1789, 150, 100, 0);
  view.hPos = view.hMax;
  view.vPos = view.vMax;
  const PaintPlan plan = PaintLayout(view);
  ShrunkBlock block;
  ASSERT_TRUE(ShrinkBlock(*image, view, plan, block));
  ASSERT_EQ(block.width, 150);  // the client area: 234 x 178 view pixels, scrolled to the end
  ASSERT_EQ(block.height, 100);
  const std::vector<std::uint8_t> expected = ReferenceBlock(*image, view, plan);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.pixels.begin()));
  // Client pixel (149, 99), the bottom right one, is view pixel (233, 177): image pixel
  // (2330, 1770).
  const std::uint8_t* last = block.pixels.data() + 3 * (block.width - 1);
  EXPECT_EQ(Pattern(2330, 1770), (Rgb{last[2], last[1], last[0]}));
}

// What the paint falls back from: nothing is sampled, and nothing outside the image is read.
TEST(ShrinkBlock, RefusesWhatItCannotSampleSafely) {
  const image::ImagePtr image = MakeImage(40, 30, Pattern);
  auto truncated = [&] {
    image::ImagePtr copy = image::DuplicateImage(*image);
    copy->bytes.resize(copy->bytes.size() - 1);
    return copy;
  };
  auto eightBit = [&] {
    image::ImagePtr copy = image::DuplicateImage(*image);
    image::WriteU16(*copy, image::kBiBitCount, 8);
    return copy;
  };
  auto compressed = [&] {
    image::ImagePtr copy = image::DuplicateImage(*image);
    image::WriteU32(*copy, image::kBiCompression, 1);
    return copy;
  };
  auto rowsBeyondTheBlock = [&] {
    image::ImagePtr copy = image::DuplicateImage(*image);
    image::WriteU32(*copy, image::kBfOffBits, 60);
    return copy;
  };
  const struct {
    const char* what;
    image::ImagePtr image;
    int imageW, imageH, zoomIndex;
  } cases[] = {
      {"100 %", image::DuplicateImage(*image), 40, 30, 4},
      {"200 %", image::DuplicateImage(*image), 40, 30, 5},
      {"a geometry of another width", image::DuplicateImage(*image), 41, 30, 2},
      {"a geometry of another height", image::DuplicateImage(*image), 40, 29, 2},
      {"the last row cut short", truncated(), 40, 30, 2},
      {"an 8-bit header", eightBit(), 40, 30, 2},
      {"a compressed header", compressed(), 40, 30, 2},
      {"rows that start too late", rowsBeyondTheBlock(), 40, 30, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewGeometry view = OpenView(c.imageW, c.imageH, 100, 100, c.zoomIndex);
    ShrunkBlock block;
    EXPECT_FALSE(ShrinkBlock(*c.image, view, PaintLayout(view), block));
  }
  {
    SCOPED_TRACE("no image");
    ViewGeometry view = OpenView(40, 30, 100, 100, 2);
    view.hasImage = false;
    ShrunkBlock block;
    EXPECT_FALSE(ShrinkBlock(*image, view, PaintLayout(OpenView(40, 30, 100, 100, 2)), block));
  }
  {
    SCOPED_TRACE("the same image at 50 % is sampled");
    const ViewGeometry view = OpenView(40, 30, 100, 100, 2);
    ShrunkBlock block;
    EXPECT_TRUE(ShrinkBlock(*image, view, PaintLayout(view), block));
  }
}

}  // namespace
}  // namespace pixmuta::ui
