#pragma once
// Files dragged from another program and dropped on the frame.

#include <windows.h>

#include <shellapi.h>

namespace pixmuta::ui {

// Opens the first dropped file by the road of Open (refused while a filter runs or a
// selection is dragged; the save question first when the image is modified), and releases
// the drop whatever becomes of it.
void OpenDroppedFiles(HDROP drop);

}  // namespace pixmuta::ui
