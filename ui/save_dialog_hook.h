#pragma once
// The Save as dialog's hook: when the user chooses another type, the name in the dialog
// takes that type's extension, and so does a name typed without one; a name the program
// cannot write is refused with a message and the dialog stays open.

#include <windows.h>

namespace pixmuta::ui {

// The lpfnHook of an Explorer-style save dialog whose list is SaveDialogTypes().
UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace pixmuta::ui
