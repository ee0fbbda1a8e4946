#pragma once
// The filter dialog (modeless, from DLG_FILTER): three expressions, Run, Stop, Default, the
// list of named filters and Save through the name dialog. It owns the three compiled codes.

#include <windows.h>

namespace pixmuta::ui {

// Created hidden at start-up; IDM_FILTER shows it.
HWND CreateFilterDialog(HINSTANCE instance, HWND owner);

// Lists the reference images again, by number and name, and previews them.
void ShowReferenceImages();

}  // namespace pixmuta::ui
