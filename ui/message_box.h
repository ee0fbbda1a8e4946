#pragma once
// The program's message boxes: errors under the caption "エラー" with a warning icon, and
// questions under the program's name.

#include <windows.h>

namespace pixmuta::ui {

constexpr wchar_t kErrorCaption[] = L"エラー";

// text is Shift-JIS. Returns what MessageBoxW returns.
int ShowErrorBox(HWND owner, const char* text);
int AskQuestion(HWND owner, const char* text, UINT buttons);

}  // namespace pixmuta::ui
