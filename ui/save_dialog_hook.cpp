#include "ui/save_dialog_hook.h"

#include <commdlg.h>
#include <dlgs.h>

#include <filesystem>
#include <string>

#include "image/messages.h"
#include "ui/logic/save_names.h"
#include "ui/message_box.h"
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

// A name the program cannot write is refused while the dialog is still open, so that the
// user can type another.
bool RefuseUnwritable(HWND hook, const OPENFILENAMEW& dialog) {
  if (!ChooseSave(std::filesystem::path(dialog.lpstrFile), dialog.nFilterIndex).refused)
    return false;
  ShowErrorBox(GetParent(hook), image::kSaveFormatRefusedMessage);
  SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
  return true;
}

}  // namespace

UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
  switch (notify->hdr.code) {
    case CDN_TYPECHANGE: FollowType(GetParent(hook), notify->lpOFN->nFilterIndex); return 0;
    case CDN_FILEOK: return RefuseUnwritable(hook, *notify->lpOFN) ? 1 : 0;
    default: return 0;
  }
}

}  // namespace pixmuta::ui
