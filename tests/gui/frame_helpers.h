#pragma once
// What the frame tests share: the commands that reach the image view, keyboard input as a
// person types it, and the toolbar's buttons.

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace pixmuta::gui_test {

// Records the wParam of every WM_COMMAND the image view receives while it lives.
class ViewCommandRecorder {
 public:
  ViewCommandRecorder();
  ~ViewCommandRecorder();
  ViewCommandRecorder(const ViewCommandRecorder&) = delete;
  ViewCommandRecorder& operator=(const ViewCommandRecorder&) = delete;
  const std::vector<int>& commands() const;
};

// Brings the frame to the front with the keyboard focus, so that typed keys reach it.
void FocusFrame();
// Puts the mouse pointer in the desktop's far corner, away from every window, so that no
// later test finds a tool tip or a hovered view under it.
void ParkCursor();
// A left click at a client position of window, through SendInput as a mouse would.
void Click(HWND window, POINT client);
// Presses and releases the keys in order, then releases them in reverse (Ctrl+F is
// {VK_CONTROL, 'F'}), through SendInput as a keyboard would.
void TypeChord(const std::vector<WORD>& keys);

// The toolbar button at position index.
TBBUTTON ToolbarButton(int index);

}  // namespace pixmuta::gui_test
