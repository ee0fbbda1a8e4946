// Paste: the clipboard's image as a new image without a file, opened like a file.

#include <utility>

#include "ui/clipboard_image.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"
#include "ui/message_box.h"

namespace pixmuta::ui {

// The clipboard is read before the save question, so that an image that cannot be taken
// costs the open one nothing.
void PasteImage(HWND window) {
  if (View()->document.running || !ClipboardHasImage()) return;
  const HCURSOR remembered = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  DibImage pasted = ReadClipboardImage(window);
  SetCursor(remembered);
  if (!pasted.image) {
    if (pasted.message) ShowErrorBox(App().frame, pasted.message);
    return;
  }
  if (AskToSaveChanges() == SaveQuestionOutcome::kAbandon) return;
  const HCURSOR beforeOpen = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  OpenMadeImage(window, std::move(pasted.image));
  SetCursor(beforeOpen);
}

}  // namespace pixmuta::ui
