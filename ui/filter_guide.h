#pragma once
// ﾍﾙﾌﾟ → ﾌｨﾙﾀの書き方: the user's guide, filters.html beside pixmuta.exe as the Windows
// download ships it, opened in the system's default browser.

#include <windows.h>

#include <string>

namespace pixmuta::ui {

constexpr char kGuideMissingMessage[] = "ﾌｨﾙﾀの書き方（filters.html）が見つかりません";
constexpr char kGuideNotOpenedMessage[] = "ﾌｨﾙﾀの書き方（filters.html）を開けません";

// filters.html in the folder of the running program.
std::wstring FilterGuidePath();
// Opens it; a message box under owner when it is missing or no program opens it.
void OpenFilterGuide(HWND owner);

}  // namespace pixmuta::ui
