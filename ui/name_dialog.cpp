/*
 * Runs a modal dialog that fills the caller's name buffer. RunNameDialog passes the buffer's
 * address as the init parameter, OnInitDialog keeps it in DWLP_USER, and OnOk gets it back through
 * NameOf. A refused name leaves the dialog open with the buffer unchanged.
 */
#include "ui/name_dialog.h"

#include <cstring>
#include <optional>
#include <string>

#include "resources/resource_ids.h"
#include "ui/dialog_placement.h"
#include "ui/edit_text.h"
#include "ui/memory_guard.h"
#include "ui/message_box.h"

namespace pixmuta::ui {
namespace {

// One byte is left for the terminating zero.
constexpr std::size_t kNameBytes = filter::kLinePieceSize - 1;

FilterName* NameOf(HWND dialog) {
  return reinterpret_cast<FilterName*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR OnInitDialog(HWND dialog, LPARAM param) {
  SetWindowLongPtrW(dialog, DWLP_USER, param);
  CentreOnOwner(dialog);
  SetFocus(GetDlgItem(dialog, IDC_NAME_EDIT));
  // FALSE keeps the dialog manager from moving the focus just set.
  return FALSE;
}

void OnOk(HWND dialog) {
  const std::optional<std::string> name = EditTextSjis(dialog, IDC_NAME_EDIT, kNameBytes);
  if (!name) {
    ShowErrorBox(dialog, "フィルター名に Shift-JIS で表せない文字が含まれています");
    return;
  }
  if (name->empty()) {
    ShowErrorBox(dialog, "フィルター名が空です");
    return;
  }
  FilterName& target = *NameOf(dialog);
  // The extra byte copies the terminating zero; the copy relies on EditTextSjis keeping to
  // kNameBytes.
  std::memcpy(target, name->c_str(), name->size() + 1);
  EndDialog(dialog, 1);
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDOK: OnOk(dialog); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
  }
  return TRUE;
}

INT_PTR NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, lParam);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    default: return FALSE;
  }
}

}  // namespace

int RunNameDialog(HINSTANCE instance, HWND owner, FilterName& name) {
  const INT_PTR result =
      DialogBoxParamW(instance, L"DLG_SETFILTERNAME", owner, GuardedDialogProc<NameDialogProc>,
                      reinterpret_cast<LPARAM>(&name));
  // DialogBoxParamW gives -1 when the dialog cannot be created, which counts as cancelled here.
  return result == 1 ? 1 : 0;
}

}  // namespace pixmuta::ui
