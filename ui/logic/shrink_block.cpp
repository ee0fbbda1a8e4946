#include "ui/logic/shrink_block.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "filter/pixel_rows.h"
#include "image/pixel_view.h"

namespace pixmuta::ui {
namespace {

// The image holds uncompressed 24-bit rows of the geometry's size, all inside its block.
bool MatchesGeometry(const image::ImageBuffer& image, const ViewGeometry& view) {
  return filter::HasValidPixelRows(image) && image::ImageWidth(image) == view.imageW &&
         image::ImageHeight(image) == view.imageH;
}

template <typename T>
bool GrowTo(std::vector<T>& buffer, std::size_t size) {
  // A larger buffer is kept with its old contents, so the picture's size is in the block's width,
  // height and stride, not in pixels.size().
  if (buffer.size() >= size) return true;
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

bool ShrinkBlock(const image::ImageBuffer& image, const ViewGeometry& view, const PaintPlan& plan,
                 ShrunkBlock& block) {
  int index = view.zoomIndex;
  const int z = ZoomPercent(index);
  if (!view.hasImage || z >= 100) return false;
  if (plan.srcW <= 0 || plan.srcH <= 0 || plan.dstW <= 0 || plan.dstH <= 0) return false;
  if (!MatchesGeometry(image, view)) return false;

  const std::size_t width = static_cast<std::size_t>(plan.dstW);
  const std::size_t height = static_cast<std::size_t>(plan.dstH);
  const std::size_t stride = (width * 3 + 3) & ~std::size_t{3};
  if (stride > static_cast<std::size_t>(image::kMaxImageBytes) / height) return false;
  if (!GrowTo(block.pixels, stride * height) || !GrowTo(block.columns, width)) return false;
  block.width = plan.dstW;
  block.height = plan.dstH;
  block.stride = static_cast<int>(stride);

  for (std::size_t i = 0; i < width; ++i) {
    const int x = ToImage(plan.dstX + static_cast<int>(i), view.hPos, z, false);
    if (x < 0 || x >= view.imageW) return false;
    block.columns[i] = 3 * x;
  }

  const image::PixelView rows = image::ViewPixels(image);
  const image::MutablePixelView shrunk(block.pixels.data(), block.width, block.height,
                                       block.stride);
  const std::size_t padding = stride - width * 3;
  for (std::size_t j = 0; j < height; ++j) {
    const int y = ToImage(plan.dstY + static_cast<int>(j), view.vPos, z, false);
    if (y < 0 || y >= view.imageH) return false;
    const std::uint8_t* from = rows.Row(y);
    std::uint8_t* to = shrunk.Row(static_cast<int>(j));
    for (std::size_t i = 0; i < width; ++i, to += 3) {
      const std::uint8_t* pixel = from + block.columns[i];
      to[0] = pixel[0];
      to[1] = pixel[1];
      to[2] = pixel[2];
    }
    std::memset(to, 0, padding);
  }
  return true;
}

}  // namespace pixmuta::ui
