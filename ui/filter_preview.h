#pragma once
// The filter dialog's preview: the filter's result for the visible pixels of the selection,
// computed on a thread of its own and painted by the view over the image. Nothing of the
// document, its backup, the program's machine, the title or the histogram is touched.
// User-interface thread only.

#include <windows.h>

#include <array>
#include <string>

#include "filter/compile_filter.h"
#include "filter/filter_codes.h"
#include "ui/logic/preview_schedule.h"

namespace pixmuta::ui {

// The dialog that receives the pause timer and kPreviewFinishedMessage.
void SetPreviewDialog(HWND dialog);
bool PreviewEnabled();
// The check box: on starts a computation after a pause, off drops the preview.
void SetPreviewEnabled(bool on);
// A change of an expression or of the view: the computation under way is cancelled and
// a new one follows after the pause.
void PreviewChanged(PreviewChange change);
// The pause timer's message: true when a computation is due now (the dialog then calls
// StartPreview with its three texts).
bool PreviewPauseEnded();
// Compiles texts on a copy of the program's machine and starts the computation. false when
// nothing was started; failure names the channel and the place of a compile error
// (channel -1 when there was none), and message holds its "式%d：…" text.
bool StartPreview(const std::array<std::string, filter::kChannelCount>& texts,
                  filter::CompileFailure& failure, char* message);
// kPreviewFinishedMessage: takes and paints the result when it is the last one started.
void OnPreviewFinished(unsigned generation);
// Run, Undo, Open, Close, hiding the dialog, the end of the view: cancels and forgets it.
void DropPreview();
// The generation painted, 0 for none.
unsigned ShownPreview();

// The status bar's read-out of image pixel (x, y) through the filter last compiled for the
// preview (ui/logic/inspection_text.h), worked out on a copy of the machine it was compiled
// on, stopped after kInspectMilliseconds. false, text untouched, when the preview is off,
// nothing compiled, no image is open or a run writes the image.
bool InspectPreviewPixel(int x, int y, std::string& text);
constexpr int kInspectMilliseconds = 200;

// Paints the preview's pixels that the view shows; called by the view's paint.
void PaintPreview(HDC dc);

constexpr UINT_PTR kPreviewTimer = 1;

}  // namespace pixmuta::ui
