#pragma once
// The program's one per-user settings store: the file %APPDATA%\Pixmuta\settings.ini (or
// the file PIXMUTA_SETTINGS names), read once at start-up into one record and written
// whole when a setting changes and when the frame goes. A missing or damaged file gives
// the defaults; a file that cannot be written is left as it was, without a word.

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "ui/logic/settings_text.h"

namespace pixmuta::ui {

// The store's file, found by LoadAppSettings; empty when neither PIXMUTA_SETTINGS nor the
// user's application-data folder can be found (the settings then last one run).
std::filesystem::path SettingsFilePath();

// The settings of this run, read by LoadAppSettings.
Settings& AppSettings();
void LoadAppSettings();
// Writes AppSettings to the store; false when it could not.
bool SaveAppSettings();

// The store's UTF-8 and the UTF-16 of the Win32 functions. A text that does not convert
// gives the empty text.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

}  // namespace pixmuta::ui
