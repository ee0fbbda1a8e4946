#pragma once
// Helpers of the image view's GUI tests: opening a file, running a filter without the
// filter dialog, the view's menus, and small image fixtures.

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "filter/compile_filter.h"
#include "gui_harness.h"

namespace pixmuta::gui_test {

HWND ViewWindow();
// The view's path buffer set to path, then IDM_OPEN_PATH, as start-up does it.
void OpenByPath(const std::filesystem::path& path);
bool HasOpenImage();
bool IsModified();
// How the box of a failed open begins: the message (Shift-JIS), then on its own line the
// file's name before the reason.
std::wstring OpenFailureHead(const char* message, const std::filesystem::path& path);
// Whether text begins with head.
bool BeginsWith(const std::wstring& text, const std::wstring& head);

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

namespace pixmuta::gui_test {

// A colour for images up to 256 pixels each way: red x, green y, blue 77.
Rgb GridColour(int x, int y);
// Opens a fresh width x height image of colour in the session's folder.
void OpenTestImage(const AppSession& session, int width, int height,
                   const std::function<Rgb(int x, int y)>& colour);
// A left-button drag from one client point to another, through the middle.
void Drag(HWND window, int fromX, int fromY, int toX, int toY);

}  // namespace pixmuta::gui_test
