#pragma once
// Helpers of the image view's GUI tests: opening a file, running a filter without the
// filter dialog, the view's menus, and small image fixtures.

#include <windows.h>

#include <array>
#include <filesystem>
#include <string>

#include "filter/compile_filter.h"
#include "gui_harness.h"

namespace pixmuta::gui_test {

HWND ViewWindow();
// The view's path buffer set to path, then command 111, as start-up does it.
void OpenByPath(const std::filesystem::path& path);
bool HasOpenImage();
bool IsModified();

// Compiles the three expressions and runs them over the selection through the view's
// runner, pumping until the run has ended. The codes stay alive until the next run.
void RunViewFilter(const char* red, const char* green, const char* blue);

// Checked state of item position of the view menu's sub-menu (0 zoom, 1 cursor).
bool ViewMenuChecked(int subMenu, int position);
int CheckedZoomPosition();  // -1 when none or several are checked

// The colour the view shows where no image is.
COLORREF BackgroundColour();

// A pixel colour that tells its position: red x * 16, green y * 16, blue 200.
Rgb PositionColour(int x, int y);

}  // namespace pixmuta::gui_test
