#pragma once
// The short list of the filter language (modal, from DLG_LANGUAGE): ﾍﾙﾌﾟ → 式の一覧.

#include <windows.h>

namespace pixmuta::ui {

void ShowLanguageList(HINSTANCE instance, HWND owner);

}  // namespace pixmuta::ui
