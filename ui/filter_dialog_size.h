#pragma once
// The filter dialog's size as the user last left it, kept for the life of the process; the
// dialog opens at it. Whole window, in pixels.

#include <optional>

namespace pixmuta::ui {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// None until the dialog has been resized (or a size was given).
std::optional<WindowSize> FilterDialogSize();
// Sets the size the dialog opens at; none forgets it, and the dialog opens as designed.
void SetFilterDialogSize(std::optional<WindowSize> size);

}  // namespace pixmuta::ui
