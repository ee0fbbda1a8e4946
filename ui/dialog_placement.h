#pragma once
// Puts the dialogs where a person looks: the modal ones centred on their owner, the
// modeless ones beside the image in the frame until the user moves them.

#include <windows.h>

#include <optional>

#include "ui/logic/settings_text.h"

namespace pixmuta::ui {

enum class ModelessDialog { kFilter, kHistogram };

// At WM_INITDIALOG of a modal dialog: centred on its owner (the frame when it has none).
void CentreOnOwner(HWND dialog);

// At WM_WINDOWPOSCHANGING of a modeless dialog: when the change shows it, moves it in the
// same step to its place (see ShownModelessAt).
void PlaceModelessDialog(HWND dialog, ModelessDialog which, WINDOWPOS& change);
// At WM_DESTROY of a modeless dialog: drops what PlaceModelessDialog kept with it.
void ForgetModelessPlace(HWND dialog);

// At the creation of a modeless dialog: puts it at the corner where the user left it in an
// earlier run, kept on the work area of the monitor nearest to it, as a place of the user's.
void RestoreModelessPlace(HWND dialog, const ScreenPoint& corner);
// Before ForgetModelessPlace: the corner the next run restores. A dialog the user has moved
// gives its corner; one at the program's place gives none; one never shown leaves kept as
// it was.
void KeepModelessPlace(HWND dialog, std::optional<ScreenPoint>& kept);

}  // namespace pixmuta::ui
