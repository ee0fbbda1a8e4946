/*
 * Shows a modal dialog centred on its owner; ShowAboutBox returns once OnCommand has ended it.
 */
#include "ui/about_box.h"

#include "ui/dialog_placement.h"
#include "ui/memory_guard.h"

namespace pixmuta::ui {
namespace {

INT_PTR OnInitDialog(HWND dialog) {
  CentreOnOwner(dialog);
  SetFocus(GetDlgItem(dialog, IDOK));
  return FALSE;  // the focus is set
}

INT_PTR OnCommand(HWND dialog, int id) {
  // IDCANCEL arrives for Escape and the close box as well, so these end the dialog just like the
  // OK button.
  if (id != IDOK && id != IDCANCEL) return FALSE;
  EndDialog(dialog, 1);
  return TRUE;
}

INT_PTR AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
  }
}

}  // namespace

void ShowAboutBox(HINSTANCE instance, HWND owner) {
  DialogBoxParamW(instance, L"DLG_ABOUT", owner, GuardedDialogProc<AboutProc>, 0);
}

}  // namespace pixmuta::ui
