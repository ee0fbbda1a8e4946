/*
 * Finds the guide beside the running executable, checks that it exists and hands it to the shell,
 * with a separate message for each failure.
 */
#include "ui/filter_guide.h"

#include <shellapi.h>

#include <filesystem>
#include <system_error>

#include "ui/message_box.h"

namespace pixmuta::ui {

std::wstring FilterGuidePath() {
  std::wstring module(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, module.data(), DWORD(module.size()));
    if (length == 0) return L"filters.html";
    if (length < module.size()) {
      module.resize(length);
      break;
    }
    // A cut path makes the call return the full buffer size, so the buffer doubles until the
    // length is smaller: 260, 520, 1040.
    module.resize(module.size() * 2);
  }
  return (std::filesystem::path(module).parent_path() / L"filters.html").wstring();
}

void OpenFilterGuide(HWND owner) {
  const std::wstring path = FilterGuidePath();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    ShowErrorBox(owner, kGuideMissingMessage);
    return;
  }
  // The path is the program's own file; nothing of the user's input reaches the command.
  const HINSTANCE result =
      ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32.
  if (reinterpret_cast<INT_PTR>(result) <= 32) ShowErrorBox(owner, kGuideNotOpenedMessage);
}

}  // namespace pixmuta::ui
