#include "ui/edit_text.h"

#include <vector>

#include "ui/win_text.h"

namespace pixmuta::ui {

std::optional<std::string> EditTextSjis(HWND dialog, int id, std::size_t maxBytes) {
  const HWND edit = GetDlgItem(dialog, id);
  const int length = GetWindowTextLengthW(edit);
  std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(edit, wide.data(), length + 1);
  if (length > 0) {
    BOOL lossy = FALSE;
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), -1, nullptr, 0, nullptr,
                        &lossy);
    if (lossy) return std::nullopt;
  }
  return SjisFromWide(wide.data(), maxBytes);
}

}  // namespace pixmuta::ui
