#include "ui/recent_menu.h"

#include <string>
#include <system_error>

#include "image/messages.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"
#include "ui/logic/recent_files.h"
#include "ui/logic/view_commands.h"
#include "ui/message_box.h"
#include "ui/settings_store.h"

namespace pixmuta::ui {
namespace {

namespace fs = std::filesystem;

constexpr int kFileMenu = 0;

HMENU FileMenu() {
  const HMENU bar = App().frame ? GetMenu(App().frame) : nullptr;
  return bar ? GetSubMenu(bar, kFileMenu) : nullptr;
}

int PositionOf(HMENU menu, UINT command) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetMenuItemID(menu, i) == command) return i;
  }
  return -1;
}

void StoreAndShow() {
  SaveAppSettings();
  ShowRecentFilesInMenu();
}

}  // namespace

void AddToRecentFiles(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  const std::string text = Utf8FromWide((error ? path : absolute).native());
  if (!IsStoredPath(text)) return;
  AddRecentFile(AppSettings().recentFiles, text, kRecentFileCount);
  StoreAndShow();
}

void ShowRecentFilesInMenu() {
  const HMENU menu = FileMenu();
  if (!menu) return;
  for (UINT id = IDM_RECENT_FIRST; id <= IDM_RECENT_SEPARATOR; ++id)
    DeleteMenu(menu, id, MF_BYCOMMAND);
  const int exit = PositionOf(menu, IDM_EXIT);
  if (exit < 0) return;
  const std::vector<std::string>& files = AppSettings().recentFiles;
  if (files.empty()) return;
  // Above 終了, in order, then the separator between them and it.
  UINT at = UINT(exit);
  for (std::size_t i = 0; i < files.size() && i < kRecentFileCount; ++i) {
    const std::wstring label = WideFromUtf8(RecentMenuLabel(i, files[i]));
    InsertMenuW(menu, at++, MF_BYPOSITION | MF_STRING, IDM_RECENT_FIRST + i, label.c_str());
  }
  InsertMenuW(menu, at, MF_BYPOSITION | MF_SEPARATOR, IDM_RECENT_SEPARATOR, nullptr);
}

void OpenRecentFile(HWND view, int index) {
  ViewState* state = View();
  std::vector<std::string>& files = AppSettings().recentFiles;
  if (!state || index < 0 || std::size_t(index) >= files.size()) return;
  if (IsViewCommandIgnored(IDM_OPEN, HasImage(*state), state->document.running.load(),
                           state->dragging)) {
    return;
  }
  const std::string entry = files[std::size_t(index)];
  const std::wstring path = WideFromUtf8(entry);
  if (AskToSaveChanges() == SaveQuestionOutcome::kAbandon) return;
  // The path buffer holds 259 characters; a cut path would name another file.
  const bool fits = !path.empty() && path.size() < std::size_t(kPathSize);
  if (fits) {
    SetViewPath(path.c_str());
    SendMessageW(view, WM_COMMAND, IDM_OPEN_PATH, 0);
  } else {
    ShowErrorBox(App().frame, image::kCannotOpenMessage);
  }
  std::error_code error;
  if (!fits || !fs::exists(fs::path(path), error)) {
    if (RemoveRecentFile(AppSettings().recentFiles, entry)) StoreAndShow();
  }
}

}  // namespace pixmuta::ui
