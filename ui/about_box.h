#pragma once
// The about box (modal, from DLG_ABOUT).

#include <windows.h>

namespace pixmuta::ui {

void ShowAboutBox(HINSTANCE instance, HWND owner);

}  // namespace pixmuta::ui
