#pragma once
// The filter dialog's sizing border: never smaller than its template, only wider (its edits
// are one line high), the expression edits growing with it and the buttons kept at its
// right edge. The size it is left at is kept (filter_dialog_size.h) and the dialog opens
// at it.

#include <windows.h>

namespace pixmuta::ui {

// At WM_INITDIALOG: takes the template's layout as the design, then the size kept.
void PrepareFilterDialogSizing(HWND dialog);
// At WM_SIZE: lays the controls out for the new width and keeps the size.
void OnFilterDialogSize(HWND dialog, WPARAM kind);
// At WM_GETMINMAXINFO: the template's width at least, its height exactly.
void LimitFilterDialogSize(HWND dialog, MINMAXINFO& limits);
// At WM_DESTROY: the design goes with the dialog (the size kept stays).
void EndFilterDialogSizing(HWND dialog);

}  // namespace pixmuta::ui
