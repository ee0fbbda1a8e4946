/*
 * Converts text between Shift-JIS and UTF-16, and reads and sets window texts. Each conversion
 * calls the system twice, first for the length and then for the text.
 */
#include "ui/win_text.h"

#include <vector>

namespace pixmuta::ui {
namespace {

constexpr UINT kShiftJis = 932;

}  // namespace

std::wstring WideFromSjis(const char* text) {
  const int length = MultiByteToWideChar(kShiftJis, 0, text, -1, nullptr, 0);
  // The length includes the terminating zero, so 1 means empty text and 0 a failure; both give an
  // empty string.
  if (length <= 1) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kShiftJis, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

std::string SjisFromWide(const wchar_t* text, std::size_t maxBytes) {
  const int length = WideCharToMultiByte(kShiftJis, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kShiftJis, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length - 1));
  if (bytes.size() > maxBytes) bytes.resize(maxBytes);
  return bytes;
}

bool SjisCanSpell(const wchar_t* text) {
  if (!*text) return true;
  BOOL lossy = FALSE;
  // Without best-fit mapping, a character that would only get a similar-looking substitute also
  // sets lossy.
  WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &lossy);
  return !lossy;
}

std::wstring WindowTextWide(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, wide.data(), length + 1);
  // Built up to the first zero, since the reported length may exceed the text actually copied.
  return std::wstring(wide.data());
}

void SetWindowTextSjis(HWND window, const char* text) {
  SetWindowTextW(window, WideFromSjis(text).c_str());
}

void SetDlgItemTextSjis(HWND dialog, int id, const char* text) {
  SetWindowTextSjis(GetDlgItem(dialog, id), text);
}

}  // namespace pixmuta::ui
