#pragma once
// The name dialog (modal, from DLG_SETFILTERNAME): asks for the name under which the filter
// dialog's Save stores the three expressions.

#include <windows.h>

#include "filter/filter_library.h"

namespace pixmuta::ui {

using FilterName = char[filter::kLinePieceSize];

// Runs the dialog. 1 when the user gave a name (copied into name, Shift-JIS, at most 299
// bytes), 0 when the dialog was cancelled (name untouched).
int RunNameDialog(HINSTANCE instance, HWND owner, FilterName& name);

}  // namespace pixmuta::ui
