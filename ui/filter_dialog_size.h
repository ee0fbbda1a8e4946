#pragma once
// The filter dialog's size as the user last left it, kept in the settings store from one run
// to the next; the dialog opens at it. Whole window, in pixels.

#include <optional>

#include "ui/logic/settings_text.h"

namespace pixmuta::ui {

// None until the dialog has been resized (or a size was given).
std::optional<WindowSize> FilterDialogSize();
// Sets the size the dialog opens at; none forgets it, and the dialog opens as designed.
void SetFilterDialogSize(std::optional<WindowSize> size);

}  // namespace pixmuta::ui
