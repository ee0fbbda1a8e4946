#include "ui/app.h"

#include <cwchar>
#include <iterator>
#include <string>

#include "filter/library_platform.h"
#include "resources/resource_ids.h"
#include "ui/filter_dialog.h"
#include "ui/frame_window.h"
#include "ui/histogram_dialog.h"
#include "ui/image_view.h"
#include "ui/logic/command_line.h"
#include "ui/logic/dialog_keys.h"
#include "ui/recent_menu.h"
#include "ui/settings_store.h"

namespace pixmuta::ui {
namespace {

void OpenFromCommandLine(const wchar_t* commandLine) {
  const std::wstring path = PathFromCommandLine(commandLine ? commandLine : L"");
  SetViewPath(path.c_str());
  if (!path.empty()) PostMessageW(App().view, WM_COMMAND, IDM_OPEN_PATH, 0);
}

bool InDialog(HWND dialog, HWND window) {
  return dialog && window && (window == dialog || IsChild(dialog, window));
}

bool IsEditBox(HWND window) {
  wchar_t name[8] = {};
  return GetClassNameW(window, name, int(std::size(name))) && _wcsicmp(name, L"Edit") == 0;
}

// A key pressed in the filter or histogram dialog is first the frame's shortcut, unless an
// edit box has the focus and needs it for its text.
bool IsFrameShortcutInDialog(const AppHandles& app, MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (!app.accelerators || !app.frame) return false;
  if (!InDialog(app.filterDialog, message.hwnd) && !InDialog(app.histogramDialog, message.hwnd)) {
    return false;
  }
  const HeldKeys held{GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
                      GetKeyState(VK_MENU) < 0};
  if (IsEditBox(message.hwnd) && EditKeepsKey(unsigned(message.wParam), held)) return false;
  return TranslateAcceleratorW(app.frame, app.accelerators, &message) != 0;
}

}  // namespace

bool StartApplication(HINSTANCE instance, const wchar_t* commandLine, int show) {
  // A second start in the same process (the GUI tests start one per test) begins afresh:
  // the windows of the first are gone and their handles must not be used.
  App() = AppHandles{};
  App().instance = instance;
  AppLibrary() = filter::FindFilterLibrary(filter::PlatformLibraryPlaces());
  // Before any window: the frame and the dialogs open where they were left.
  LoadAppSettings();

  if (!RegisterFrameClass(instance) || !RegisterImageViewClass(instance)) return false;
  HWND frame = CreateFrameWindow(instance, show);
  if (!frame) return false;

  App().filterDialog = CreateFilterDialog(instance, frame);
  App().histogramDialog = CreateHistogramDialog(instance, frame);
  if (!App().filterDialog || !App().histogramDialog) {
    DestroyWindow(frame);
    return false;
  }

  ShowRecentFilesInMenu();
  SetFocus(frame);
  OpenFromCommandLine(commandLine);
  App().accelerators = LoadAcceleratorsW(instance, L"accel");
  return true;
}

void DispatchAppMessage(MSG& message) {
  const AppHandles& app = App();
  if (IsFrameShortcutInDialog(app, message)) return;
  if (app.filterDialog && IsDialogMessageW(app.filterDialog, &message)) return;
  if (app.histogramDialog && IsDialogMessageW(app.histogramDialog, &message)) return;
  if (app.accelerators && app.frame &&
      TranslateAcceleratorW(app.frame, app.accelerators, &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message{};
  // GetMessageW gives 0 for the quit message and -1 when it fails; both end the loop, and
  // only the quit message carries an exit code.
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) DispatchAppMessage(message);
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace pixmuta::ui
