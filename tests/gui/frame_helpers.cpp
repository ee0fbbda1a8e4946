/*
 * Logs the commands reaching the image view by replacing its window procedure with one that notes
 * WM_COMMAND and forwards every message, and produces mouse and keyboard input through SendInput.
 * The log and the replaced procedure are globals, since a window procedure receives no object
 * pointer; so only one recorder may live at a time, and the view must exist before it is created.
 * SendInput merely queues events, so callers must pump messages before checking what a click or
 * chord did.
 */
#include "frame_helpers.h"

#include "gui_harness.h"
#include "ui/app.h"

namespace pixmuta::gui_test {
namespace {

WNDPROC viewProc = nullptr;
std::vector<int>* viewCommands = nullptr;

LRESULT CALLBACK RecordViewCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The whole wParam: the view is sent the id alone, whatever the source's notification code.
  if (viewCommands && message == WM_COMMAND) viewCommands->push_back(static_cast<int>(wParam));
  return CallWindowProcW(viewProc, window, message, wParam, lParam);
}

}  // namespace

ViewCommandRecorder::ViewCommandRecorder() {
  viewCommands = new std::vector<int>;
  viewProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      ui::App().view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordViewCommand)));
}

ViewCommandRecorder::~ViewCommandRecorder() {
  // The view may already be gone if the frame closed during the test. Otherwise its procedure is
  // restored before the log is deleted.
  if (IsWindow(ui::App().view)) {
    SetWindowLongPtrW(ui::App().view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewProc));
  }
  delete viewCommands;
  viewCommands = nullptr;
}

const std::vector<int>& ViewCommandRecorder::commands() const { return *viewCommands; }

void FocusFrame() {
  HWND frame = ui::App().frame;
  SetForegroundWindow(frame);
  SetActiveWindow(frame);
  SetFocus(frame);
  PumpUntil([frame] { return GetForegroundWindow() == frame && GetFocus() == frame; }, 2000);
}

void ParkCursor() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  Pump();
}

void Click(HWND window, POINT client) {
  ClientToScreen(window, &client);
  SetCursorPos(client.x, client.y);
  Pump();
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

void TypeChord(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  // Releasing in reverse keeps modifiers down around the letter: {VK_CONTROL, 'F'} gives Ctrl
  // down, F down, F up, Ctrl up.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TBBUTTON ToolbarButton(int index) {
  TBBUTTON button{};
  SendMessageW(ui::App().toolbar, TB_GETBUTTON, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&button));
  return button;
}

}  // namespace pixmuta::gui_test
