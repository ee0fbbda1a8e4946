#include "ui/memory_guard.h"

namespace pixmuta::ui {

void ShowOutOfMemoryBox(HWND owner) {
  MessageBoxW(owner, L"メモリが足りません", L"エラー", MB_OK | MB_ICONWARNING);
}

}  // namespace pixmuta::ui
