/*
 * Shows the out-of-memory warning from wide literals, needing no text conversion.
 */
#include "ui/memory_guard.h"

#include "ui/message_box.h"

namespace pixmuta::ui {

void ShowOutOfMemoryBox(HWND owner) {
  MessageBoxW(owner, L"メモリが足りません", kErrorCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace pixmuta::ui
