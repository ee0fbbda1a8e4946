#include "ui/filter_dialog_size.h"

namespace pixmuta::ui {
namespace {

std::optional<WindowSize>& Kept() {
  static std::optional<WindowSize> size;
  return size;
}

}  // namespace

std::optional<WindowSize> FilterDialogSize() { return Kept(); }

void SetFilterDialogSize(std::optional<WindowSize> size) { Kept() = size; }

}  // namespace pixmuta::ui
