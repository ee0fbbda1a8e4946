/*
 * Writes the status line, or does nothing without a status bar; SendMessageW waits, so the
 * temporary string outlives its use.
 */
#include "ui/status_bar.h"

#include <windows.h>

#include <commctrl.h>

#include "ui/app.h"
#include "ui/win_text.h"

namespace pixmuta::ui {

void SetStatusText(const char* text) {
  if (!App().statusBar) return;
  SendMessageW(App().statusBar, SB_SETTEXTW, 0,
               reinterpret_cast<LPARAM>(WideFromSjis(text).c_str()));
}

}  // namespace pixmuta::ui
