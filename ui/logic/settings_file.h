#pragma once
// The settings store's file: read whole when the program starts, written whole when a
// setting changes. Neither ever fails the program: a missing, damaged or oversized file
// reads as the defaults, and a write that fails leaves the old file as it was.

#include <cstddef>
#include <filesystem>

#include "ui/logic/settings_text.h"

namespace pixmuta::ui {

// A settings file is a few hundred bytes; a larger one than this is not one.
constexpr std::size_t kSettingsFileLimit = 64 * 1024;

Settings ReadSettingsFile(const std::filesystem::path& path);
// Makes the file's folder when it is missing; false when the file could not be written.
bool WriteSettingsFile(const std::filesystem::path& path, const Settings& settings);

}  // namespace pixmuta::ui
