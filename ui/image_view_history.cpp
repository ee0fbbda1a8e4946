// Undo and Redo of the image view, through the document's history, and the state of their
// menu items and toolbar button.

#include <windows.h>

#include <commctrl.h>

#include "resources/resource_ids.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"

namespace pixmuta::ui {
namespace {

// Whatever a drag in progress says: the toolbar cannot be reached during one, and the
// button must not stay grey after it.
bool CanUndoAnyDrag() {
  const ViewState* view = View();
  return view && HasImage(*view) && view->document.history.CanUndo(view->document);
}

// What the view shows once a step has been taken back or made again.
void ShowChange(HWND window, const image::ImageBuffer* shownBefore) {
  const ViewState& view = *View();
  if (view.document.current.get() != shownBefore) {
    ShowExchangedImage(window);
  } else {
    RepaintView(window);
    RepaintHistogram();
  }
}

}  // namespace

void UndoChange(HWND window) {
  DropPreview();
  filter::DocumentState& document = View()->document;
  const image::ImageBuffer* shown = document.current.get();
  if (!document.history.Undo(document)) return;
  ShowChange(window, shown);
}

void RedoChange(HWND window) {
  DropPreview();
  filter::DocumentState& document = View()->document;
  const image::ImageBuffer* shown = document.current.get();
  if (!document.history.Redo(document)) return;
  ShowChange(window, shown);
}

bool ViewCanUndo() { return !ViewDragging() && CanUndoAnyDrag(); }

bool ViewCanRedo() {
  const ViewState* view = View();
  return view && HasImage(*view) && !view->dragging &&
         view->document.history.CanRedo(view->document);
}

void UpdateUndoButton() {
  if (!App().toolbar) return;
  SendMessageW(App().toolbar, TB_ENABLEBUTTON, IDM_UNDO,
               MAKELPARAM(CanUndoAnyDrag() ? TRUE : FALSE, 0));
}

}  // namespace pixmuta::ui
