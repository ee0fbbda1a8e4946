#pragma once
// Which keys pressed in the filter or histogram dialog stay there, and which are the
// frame's shortcuts.

namespace pixmuta::ui {

// The modifier keys held with a key.
struct HeldKeys {
  bool control = false;
  bool shift = false;
  bool alt = false;
};

// Whether an edit box with the focus keeps key (a virtual key code) for its text rather than
// letting it be the frame's shortcut: Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z and Ctrl+A, with Shift
// too except Ctrl+Shift+Z, which is Redo.
bool EditKeepsKey(unsigned key, HeldKeys held);

}  // namespace pixmuta::ui
