/*
 * Shows the language summary in a modal dialog: the text is filled in once, before the dialog
 * appears, and ShowLanguageList returns only after it has closed.
 */
#include "ui/language_dialog.h"

#include "resources/resource_ids.h"
#include "ui/dialog_placement.h"
#include "ui/logic/language_summary.h"
#include "ui/memory_guard.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

INT_PTR OnInitDialog(HWND dialog) {
  CentreOnOwner(dialog);
  SetDlgItemTextSjis(dialog, IDC_LANGUAGE_TEXT, LanguageSummary());
  SetFocus(GetDlgItem(dialog, IDOK));
  return FALSE;  // the focus is set
}

INT_PTR LanguageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:
      // Enter arrives as IDOK and Esc as IDCANCEL, so both keys close the dialog as its button
      // does.
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      EndDialog(dialog, 1);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void ShowLanguageList(HINSTANCE instance, HWND owner) {
  DialogBoxParamW(instance, L"DLG_LANGUAGE", owner, GuardedDialogProc<LanguageProc>, 0);
}

}  // namespace pixmuta::ui
