#include "ui/logic/preview_area.h"

#include <algorithm>
#include <cstdint>

namespace pixmuta::ui {

std::optional<image::PixelRange> VisibleImagePixels(const ViewGeometry& view) {
  if (!view.hasImage || view.imageW <= 0 || view.imageH <= 0) return std::nullopt;
  int zoomIndex = view.zoomIndex;
  const int z = ZoomPercent(zoomIndex);
  const std::int64_t visW =
      std::min<std::int64_t>(std::int64_t(view.zoomedW) - view.hPos, view.clientW);
  const std::int64_t visH =
      std::min<std::int64_t>(std::int64_t(view.zoomedH) - view.vPos, view.clientH);
  if (visW <= 0 || visH <= 0) return std::nullopt;
  // Below 100 % the sampling may pick a pixel next to the ones the mapping names.
  const int margin = z < 100 ? 1 : 0;
  image::PixelRange range;
  range.left = std::clamp(ToImage(0, view.hPos, z, false) - margin, 0, view.imageW - 1);
  range.right = std::clamp(ToImage(int(visW) - 1, view.hPos, z, true) + margin, 0, view.imageW - 1);
  range.top = std::clamp(ToImage(0, view.vPos, z, false) - margin, 0, view.imageH - 1);
  range.bottom =
      std::clamp(ToImage(int(visH) - 1, view.vPos, z, true) + margin, 0, view.imageH - 1);
  if (range.right < range.left || range.bottom < range.top) return std::nullopt;
  return range;
}

ClientBox ClientBoxOf(const ViewGeometry& view, const image::PixelRange& area) {
  int zoomIndex = view.zoomIndex;
  const int z = ZoomPercent(zoomIndex);
  // The first view pixel of each pixel, and the first one after the last pixel.
  auto start = [z](int i, int pos) { return int(std::int64_t(i) * z / 100 - pos); };
  return ClientBox{start(area.left, view.hPos), start(area.top, view.vPos),
                   start(area.right + 1, view.hPos), start(area.bottom + 1, view.vPos)};
}

}  // namespace pixmuta::ui
