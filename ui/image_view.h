#pragma once
// The ImageView: the child window between the toolbar and the status bar. It owns the
// DocumentState (both images) and the filter runner, carries out the file and edit
// commands, shows the image with zoom and scrolling, and lets the user drag a selection.

#include <windows.h>

#include "filter/document_state.h"
#include "filter/filter_run.h"

namespace pixmuta::ui {

constexpr wchar_t kImageViewClass[] = L"Pixmuta-client";

bool RegisterImageViewClass(HINSTANCE instance);

// The view's state, valid from the view's creation to its destruction (nullptr outside).
filter::DocumentState* ViewDocument();
filter::FilterRunner* ViewRunner();
// Whether a selection drag is in progress; false when there is no view.
bool ViewDragging();

// The save question before a command that would drop the image (Open, Close, Exit, the
// close box), asked only when the image is modified. Abandon when the user chose Cancel, or
// chose Yes and the image was not saved (Save as cancelled, failed or refused).
enum class SaveQuestionOutcome { kNotAsked, kGoOn, kAbandon };
SaveQuestionOutcome AskToSaveChanges();

// Whether Undo and Redo have something to do now; false when there is no view, no image,
// a run in progress or a selection drag.
bool ViewCanUndo();
bool ViewCanRedo();
// Greys the toolbar's Undo button or makes it usable, as ViewCanUndo says outside a
// selection drag. Called whenever
// the history may have changed: after every command of the view, when a run starts and ends.
void UpdateUndoButton();

// Sets the path buffer (260 characters) that IDM_OPEN_PATH opens.
void SetViewPath(const wchar_t* path);

// After the monitor's DPI changed: the zoom cursor at the new size, the view repainted.
void FollowViewDpi(int dpi);
// The view's zoom cursor; null when there is no view or the resource is missing.
HCURSOR ViewZoomCursor();

}  // namespace pixmuta::ui
