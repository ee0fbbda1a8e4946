#pragma once
// Puts the dialogs where a person looks: the modal ones centred on their owner, the
// modeless ones beside the image in the frame until the user moves them.

#include <windows.h>

namespace pixmuta::ui {

enum class ModelessDialog { kFilter, kHistogram };

// At WM_INITDIALOG of a modal dialog: centred on its owner (the frame when it has none).
void CentreOnOwner(HWND dialog);

// At WM_WINDOWPOSCHANGING of a modeless dialog: when the change shows it, moves it in the
// same step to its place (see ShownModelessAt).
void PlaceModelessDialog(HWND dialog, ModelessDialog which, WINDOWPOS& change);
// At WM_DESTROY of a modeless dialog: drops what PlaceModelessDialog kept with it.
void ForgetModelessPlace(HWND dialog);

}  // namespace pixmuta::ui
