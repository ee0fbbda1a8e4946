#include "ui/save_dialog_hook.h"

#include <commdlg.h>
#include <dlgs.h>

#include <filesystem>
#include <string>

#include "ui/logic/save_names.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

// The field of the name: a combo box in newer dialogs, an edit in older ones.
int NameFieldId(HWND dialog) { return GetDlgItem(dialog, cmb13) ? cmb13 : edt1; }

void FollowType(HWND dialog, unsigned entry) {
  // The extension the dialog adds to a name typed without one.
  const std::wstring extension = WideFromSjis(SaveExtensionOf(entry).c_str());
  SendMessageW(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension.c_str()));

  const int field = NameFieldId(dialog);
  const std::wstring typed = WindowTextWide(GetDlgItem(dialog, field));
  const std::filesystem::path name = NameForSaveEntry(std::filesystem::path(typed), entry);
  if (name.native() == typed) return;
  SendMessageW(dialog, CDM_SETCONTROLTEXT, field, reinterpret_cast<LPARAM>(name.c_str()));
}

}  // namespace

UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (notify->hdr.code == CDN_TYPECHANGE) FollowType(GetParent(hook), notify->lpOFN->nFilterIndex);
  return 0;
}

}  // namespace pixmuta::ui
