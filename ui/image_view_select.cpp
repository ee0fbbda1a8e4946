// Select all, clearing the selection, and the selected part's read-out that stays in the
// status bar once a drag has ended.

#include "ui/filter_preview.h"
#include "ui/image_view_state.h"
#include "ui/logic/selection_drag.h"
#include "ui/logic/view_texts.h"
#include "ui/status_bar.h"

namespace pixmuta::ui {
namespace {

void ReplaceSelection(HWND window, const image::SelectionRect& selection) {
  ViewState& view = *View();
  const image::SelectionRect before = view.document.selection;
  view.document.selection = selection;
  RedrawOutline(window, before, selection);
  ShowSelectedPart();
  RepaintHistogram();
  PreviewChanged(PreviewChange::kView);
}

}  // namespace

void ShowSelectedPart() {
  const ViewState& view = *View();
  if (!HasImage(view)) {
    SetSelectionStatus("");
    return;
  }
  const filter::DocumentState& document = view.document;
  SetSelectionStatus(
      SelectedPartText(document.selection, document.imageW(), document.imageH()).c_str());
}

void SelectAll(HWND window) {
  const filter::DocumentState& document = View()->document;
  ReplaceSelection(window, WholeImageSelection(document.imageW(), document.imageH()));
}

void ClearSelection(HWND window) { ReplaceSelection(window, image::SelectionRect{}); }

}  // namespace pixmuta::ui
