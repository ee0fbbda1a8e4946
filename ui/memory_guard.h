#pragma once
// Handling one message of a window as one guarded step: memory that runs out inside it is
// reported to the user and the program goes on, rather than an exception unwinding through
// the system's code that called the window procedure.

#include <windows.h>

#include <new>

namespace pixmuta::ui {

// "メモリが足りません" in a message box with the caption "エラー"; allocates nothing.
void ShowOutOfMemoryBox(HWND owner);

// handle() for the message; when it throws std::bad_alloc, the box is shown (for a paint,
// the window is only marked painted, since the box would have it painted again) and failed
// is returned.
template <typename Result, typename Handle>
Result GuardedMessage(HWND window, UINT message, Result failed, Handle&& handle) {
  try {
    return handle();
  } catch (const std::bad_alloc&) {
    if (message == WM_PAINT) {
      ValidateRect(window, nullptr);
    } else {
      ShowOutOfMemoryBox(window);
    }
    return failed;
  }
}

// The window procedure Proc, guarded; the message counts as handled when memory ran out.
template <LRESULT (*Proc)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK GuardedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedMessage<LRESULT>(window, message, 0,
                                 [&] { return Proc(window, message, wParam, lParam); });
}

// The dialog procedure Proc, guarded in the same way.
template <INT_PTR (*Proc)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedMessage<INT_PTR>(dialog, message, TRUE,
                                 [&] { return Proc(dialog, message, wParam, lParam); });
}

}  // namespace pixmuta::ui
