/*
 * Checks the whole UTF-16 text before cutting it, so an unspellable character beyond maxBytes
 * still yields nothing.
 */
#include "ui/edit_text.h"

#include "ui/win_text.h"

namespace pixmuta::ui {

std::optional<std::string> EditTextSjis(HWND dialog, int id, std::size_t maxBytes) {
  const std::wstring text = WindowTextWide(GetDlgItem(dialog, id));
  if (!SjisCanSpell(text.c_str())) return std::nullopt;
  return SjisFromWide(text.c_str(), maxBytes);
}

}  // namespace pixmuta::ui
