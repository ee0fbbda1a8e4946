/*
 * Converts Shift-JIS text to UTF-16 for modal message boxes; the temporary wide string lives until
 * the user has answered.
 */
#include "ui/message_box.h"

#include "ui/app.h"
#include "ui/win_text.h"

namespace pixmuta::ui {

int ShowErrorBox(HWND owner, const char* text) {
  return MessageBoxW(owner, WideFromSjis(text).c_str(), kErrorCaption, MB_OK | MB_ICONWARNING);
}

int AskQuestion(HWND owner, const char* text, UINT buttons) {
  return MessageBoxW(owner, WideFromSjis(text).c_str(), kProgramName, buttons | MB_ICONQUESTION);
}

}  // namespace pixmuta::ui
