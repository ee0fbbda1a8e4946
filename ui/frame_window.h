#pragma once
// The FrameWindow: the program's one top-level window with the toolbar, the status bar
// and the ImageView. It routes every command to the view but Exit and About.

#include <windows.h>

namespace pixmuta::ui {

constexpr wchar_t kFrameClass[] = L"Pixmuta (1997)";

bool RegisterFrameClass(HINSTANCE instance);
HWND CreateFrameWindow(HINSTANCE instance, int show);

}  // namespace pixmuta::ui
