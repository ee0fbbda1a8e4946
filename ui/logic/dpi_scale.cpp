#include "ui/logic/dpi_scale.h"

#include <cstdlib>

namespace pixmuta::ui {

int ScaledForDpi(int value, int dpi) {
  if (dpi <= 0) dpi = kBaseDpi;
  const long long product = static_cast<long long>(value) * dpi;
  const long long half = kBaseDpi / 2;
  const long long rounded =
      product >= 0 ? (product + half) / kBaseDpi : -((-product + half) / kBaseDpi);
  return static_cast<int>(rounded);
}

int ToolbarPictureSize(int dpi) {
  constexpr int kSizes[] = {16, 24, 32};
  const int wanted = ScaledForDpi(16, dpi);
  int best = kSizes[0];
  for (const int size : kSizes) {
    if (std::abs(size - wanted) <= std::abs(best - wanted)) best = size;
  }
  return best;
}

}  // namespace pixmuta::ui
