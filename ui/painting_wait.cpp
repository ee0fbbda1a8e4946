#include "ui/painting_wait.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace pixmuta::ui {
namespace {

// How long a wait for paint may last before the work's end is looked at again.
constexpr DWORD kLookAgainMs = 15;

// Paints what needs painting. Messages sent from other threads are delivered by the peek
// itself; posted input stays queued.
void PaintWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

bool WorkWhilePainting(const std::function<bool()>& work) {
  const HCURSOR remembered = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  std::atomic<bool> done{false};
  bool result = false;
  // What the work threw (memory that ran out), thrown again here, where the window
  // procedure's guard tells the user.
  std::exception_ptr thrown;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        result = work();
      } catch (...) {
        thrown = std::current_exception();
      }
      done.store(true);
    });
  } catch (const std::system_error&) {
    result = work();
    done.store(true);
  }
  while (!done.load()) {
    PaintWaiting();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookAgainMs, QS_PAINT | QS_SENDMESSAGE);
  }
  if (worker.joinable()) worker.join();
  PaintWaiting();
  SetCursor(remembered);
  if (thrown) std::rethrow_exception(thrown);
  return result;
}

}  // namespace pixmuta::ui
