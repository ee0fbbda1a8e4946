#pragma once
// Bringing a remembered place back onto a screen that may have changed since.

#include "ui/logic/dialog_placement.h"

namespace pixmuta::ui {

// The rectangle made no larger than the work area and then moved the least distance that
// puts it wholly inside it.
ScreenRect FittedOnWorkArea(const ScreenRect& rect, const ScreenRect& workArea);

}  // namespace pixmuta::ui
