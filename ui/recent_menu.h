#pragma once
// The recent files: kept in the settings, listed in the ﾌｧｲﾙ menu above 終了 as "&1 path"
// to "&8 path", and opened from there as Open opens a file.

#include <windows.h>

#include <filesystem>

namespace pixmuta::ui {

// Puts the file first in the list (an earlier entry of it goes), stores the list and
// shows it in the menu. Called where an open or a save has succeeded.
void AddToRecentFiles(const std::filesystem::path& path);
// Lists the settings' recent files in the frame's ﾌｧｲﾙ menu.
void ShowRecentFilesInMenu();
// The command of entry IDM_RECENT_FIRST + index: opens that file as Open does, after the
// save question; an entry whose file is gone leaves the list once the open has failed.
void OpenRecentFile(HWND view, int index);

}  // namespace pixmuta::ui
