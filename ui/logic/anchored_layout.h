#pragma once
// Where a control goes in a dialog made wider than its template: held at its left edge,
// stretched with the dialog, or moved with its right edge.

#include "ui/logic/dialog_placement.h"

namespace pixmuta::ui {

enum class Anchor { kLeft, kStretch, kRight };

// The control's rectangle (client pixels) in the dialog as designed, and in one grown by
// growth pixels in width; a dialog narrower than designed (growth below 0) keeps the design.
ScreenRect Anchored(const ScreenRect& designed, Anchor anchor, int growth);

}  // namespace pixmuta::ui
