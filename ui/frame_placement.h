#pragma once
// The frame's place from one run to the next: its normal place and whether it was
// maximised, taken when it goes and given back when it is first shown.

#include <windows.h>

namespace pixmuta::ui {

// Shows the new frame with the show state of the entry point, at its remembered place
// (brought onto the nearest monitor's work area) and maximised when it was, or where the
// system puts it when there is none.
void ShowFrameAtRememberedPlace(HWND frame, int show);
// At the frame's WM_DESTROY: keeps its place in the settings.
void RememberFramePlace(HWND frame);
// When Windows ends the session, which ends the process without destroying its windows:
// keeps the places of the frame and both dialogs and stores the settings.
void StoreSettingsAtSessionEnd(HWND frame);

}  // namespace pixmuta::ui
