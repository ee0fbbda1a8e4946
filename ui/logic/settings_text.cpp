#include "ui/logic/settings_text.h"

#include <cstdint>

#include "ui/logic/recent_files.h"

namespace pixmuta::ui {
namespace {

// Coordinates beyond this are no place on any screen.
constexpr long kCoordinateLimit = 1000000;
constexpr int kLongestWindowSide = 100000;

// A decimal integer with an optional minus sign and nothing else, within the limit.
std::optional<int> ReadInt(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) at = 1;
  if (at == text.size() || text.size() - at > 7) return std::nullopt;
  long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  if (value > kCoordinateLimit) return std::nullopt;
  return int(negative ? -value : value);
}

// Exactly count integers separated by commas.
bool ReadInts(std::string_view text, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i == count - 1;
    if (last != (comma == std::string_view::npos)) return false;
    const std::optional<int> value = ReadInt(last ? text : text.substr(0, comma));
    if (!value) return false;
    values[i] = *value;
    if (!last) text.remove_prefix(comma + 1);
  }
  return true;
}

std::optional<bool> ReadFlag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

std::string Ints(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) {
    if (!text.empty()) text += ',';
    text += std::to_string(value);
  }
  return text;
}

bool ReadRect(std::string_view text, std::optional<ScreenRect>& rect) {
  int v[4];
  if (!ReadInts(text, v, 4)) return false;
  const ScreenRect read{v[0], v[1], v[2], v[3]};
  if (read.width() <= 0 || read.height() <= 0) return false;
  if (read.width() > kLongestWindowSide || read.height() > kLongestWindowSide) return false;
  rect = read;
  return true;
}

bool ReadPoint(std::string_view text, std::optional<ScreenPoint>& point) {
  int v[2];
  if (!ReadInts(text, v, 2)) return false;
  point = ScreenPoint{v[0], v[1]};
  return true;
}

bool ReadSize(std::string_view text, std::optional<WindowSize>& size) {
  int v[2];
  if (!ReadInts(text, v, 2)) return false;
  if (v[0] <= 0 || v[1] <= 0 || v[0] > kLongestWindowSide || v[1] > kLongestWindowSide) {
    return false;
  }
  size = WindowSize{v[0], v[1]};
  return true;
}

bool ReadFlagInto(std::string_view text, bool& flag) {
  const std::optional<bool> read = ReadFlag(text);
  if (read) flag = *read;
  return read.has_value();
}

bool ReadPathInto(std::string_view text, std::string& path) {
  if (!IsStoredPath(text)) return false;
  path = std::string(text);
  return true;
}

std::vector<std::string> PointValue(const std::optional<ScreenPoint>& point) {
  if (!point) return {};
  return {Ints({point->x, point->y})};
}

std::vector<std::string> TextValue(const std::string& text) {
  if (text.empty()) return {};
  return {text};
}

// The number of bytes of the UTF-8 sequence that starts with lead; 0 for a byte no
// sequence starts with.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool operator==(const ScreenPoint& a, const ScreenPoint& b) { return a.x == b.x && a.y == b.y; }

bool operator==(const WindowSize& a, const WindowSize& b) {
  return a.width == b.width && a.height == b.height;
}

bool IsStoredPath(std::string_view text) {
  if (text.empty() || text.size() > kStoredPathBytes) return false;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = SequenceLength(lead);
    if (length == 0 || at + std::size_t(length) > text.size()) return false;
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + std::size_t(i)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's last.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) return false;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    at += std::size_t(length);
  }
  return true;
}

const std::vector<SettingKey>& SettingKeys() {
  static const std::vector<SettingKey> keys = {
      {"window", [](std::string_view v, Settings& s) { return ReadRect(v, s.frame); },
       [](const Settings& s) -> std::vector<std::string> {
         if (!s.frame) return {};
         return {Ints({s.frame->left, s.frame->top, s.frame->right, s.frame->bottom})};
       }},
      {"window_maximised",
       [](std::string_view v, Settings& s) { return ReadFlagInto(v, s.frameMaximised); },
       [](const Settings& s) -> std::vector<std::string> {
         return {s.frameMaximised ? "1" : "0"};
       }},
      {"filter_dialog",
       [](std::string_view v, Settings& s) { return ReadPoint(v, s.filterDialog); },
       [](const Settings& s) { return PointValue(s.filterDialog); }},
      {"filter_dialog_size",
       [](std::string_view v, Settings& s) { return ReadSize(v, s.filterDialogSize); },
       [](const Settings& s) -> std::vector<std::string> {
         if (!s.filterDialogSize) return {};
         return {Ints({s.filterDialogSize->width, s.filterDialogSize->height})};
       }},
      {"histogram_dialog",
       [](std::string_view v, Settings& s) { return ReadPoint(v, s.histogramDialog); },
       [](const Settings& s) { return PointValue(s.histogramDialog); }},
      {"preview", [](std::string_view v, Settings& s) { return ReadFlagInto(v, s.preview); },
       [](const Settings& s) -> std::vector<std::string> { return {s.preview ? "1" : "0"}; }},
      {"open_folder", [](std::string_view v, Settings& s) { return ReadPathInto(v, s.openFolder); },
       [](const Settings& s) { return TextValue(s.openFolder); }},
      {"save_folder", [](std::string_view v, Settings& s) { return ReadPathInto(v, s.saveFolder); },
       [](const Settings& s) { return TextValue(s.saveFolder); }},
      {"recent",
       [](std::string_view v, Settings& s) {
         if (!IsStoredPath(v) || s.recentFiles.size() >= kRecentFileCount) return false;
         for (const std::string& kept : s.recentFiles) {
           if (SamePath(kept, v)) return false;
         }
         s.recentFiles.emplace_back(v);
         return true;
       },
       [](const Settings& s) { return s.recentFiles; }},
  };
  return keys;
}

Settings ParseSettings(std::string_view text) {
  Settings settings;
  // A byte-order mark that an editor may have put first.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    for (const SettingKey& setting : SettingKeys()) {
      if (key == setting.key) setting.read(line.substr(equals + 1), settings);
    }
  }
  return settings;
}

std::string FormatSettings(const Settings& settings) {
  std::string text = "; Pixmuta's settings, kept from one run to the next (UTF-8)\n";
  for (const SettingKey& setting : SettingKeys()) {
    for (const std::string& value : setting.write(settings)) {
      text += setting.key;
      text += '=';
      text += value;
      text += '\n';
    }
  }
  return text;
}

}  // namespace pixmuta::ui
