#pragma once
// What the program keeps from one run to the next, and its text form: one "key=value" line
// per setting, UTF-8. A setting that is missing or whose value does not read back as a
// value of its kind keeps its default; the others are taken as they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/logic/dialog_placement.h"

namespace pixmuta::ui {

// The most files the recent list holds, and the longest text a path of the store may be.
constexpr std::size_t kRecentFileCount = 8;
constexpr std::size_t kStoredPathBytes = 1024;

struct ScreenPoint {
  int x = 0;
  int y = 0;
};
bool operator==(const ScreenPoint& a, const ScreenPoint& b);

// A window's whole size in pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
};
bool operator==(const WindowSize& a, const WindowSize& b);

struct Settings {
  // The frame's normal (not maximised) place in screen pixels, and whether it was maximised.
  std::optional<ScreenRect> frame;
  bool frameMaximised = false;
  // The top-left corners of the modeless dialogs where the user left them; none where the
  // program places them by the frame.
  std::optional<ScreenPoint> filterDialog;
  std::optional<ScreenPoint> histogramDialog;
  // The filter dialog's size as the user left it; none where it opens as designed.
  std::optional<WindowSize> filterDialogSize;
  bool preview = false;  // the filter dialog's ﾌﾟﾚﾋﾞｭｰ box
  // The folders the Open and the Save as dialogs last chose a file in; empty when none.
  std::string openFolder;
  std::string saveFolder;
  // Paths of the files last opened or saved, the latest first, at most kRecentFileCount.
  std::vector<std::string> recentFiles;
};

// One setting of the text: its key, how its value is read into the settings (false, and
// the settings untouched, when the value is damaged) and the values it is written as (none
// when it keeps its default; several for a list, one line each, in order).
struct SettingKey {
  const char* key;
  bool (*read)(std::string_view value, Settings& settings);
  std::vector<std::string> (*write)(const Settings& settings);
};
const std::vector<SettingKey>& SettingKeys();

// The settings a text gives. Unknown keys, lines without "=", blank lines and lines
// starting with ";" are passed over; of a key given twice the last good value counts, but
// a list takes each good line in order.
Settings ParseSettings(std::string_view text);
// The text of the settings, which ParseSettings reads back to the same settings.
std::string FormatSettings(const Settings& settings);

// Whether text is a path the store keeps: well-formed UTF-8 of 1 to kStoredPathBytes bytes
// with no control characters.
bool IsStoredPath(std::string_view text);

}  // namespace pixmuta::ui
