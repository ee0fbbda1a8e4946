#pragma once
// Shift-JIS (code page 932), the encoding of every text of the system, and UTF-16, the
// encoding of the wide-character Win32 functions.

#include <windows.h>

#include <cstddef>
#include <string>

namespace pixmuta::ui {

std::wstring WideFromSjis(const char* text);
// At most maxBytes bytes of Shift-JIS: the cut counts bytes, as the system's buffers do,
// so it may fall inside a two-byte character.
std::string SjisFromWide(const wchar_t* text, std::size_t maxBytes = std::string::npos);

// Whether every character of text has a Shift-JIS spelling (no stand-in character).
bool SjisCanSpell(const wchar_t* text);

// The text of a window or dialog control.
std::wstring WindowTextWide(HWND window);
void SetWindowTextSjis(HWND window, const char* text);
void SetDlgItemTextSjis(HWND dialog, int id, const char* text);

}  // namespace pixmuta::ui
