#include "ui/logic/recent_files.h"

#include <algorithm>
#include <cstdint>

namespace pixmuta::ui {
namespace {

// The code point that starts at text[at] and the length of its UTF-8 form; a byte that
// starts no sequence stands for itself.
std::uint32_t CodeAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size()) length = 1;
  if (length == 1) return lead;
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i)
    code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return code;
}

std::uint32_t Folded(std::uint32_t code) {
  if (code >= 'a' && code <= 'z') return code - 0x20;
  if (code == '/') return '\\';
  // Latin-1's small letters but the division sign, and the full-width small letters.
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return code - 0x20;
  if (code >= 0xFF41 && code <= 0xFF5A) return code - 0x20;
  return code;
}

// Where the characters of text start, in order.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
    starts.push_back(at);
    CodeAt(text, at, length);
  }
  return starts;
}

std::string Shortened(std::string_view path) {
  const std::vector<std::size_t> starts = CharacterStarts(path);
  if (starts.size() <= kRecentLabelChars) return std::string(path);
  const std::size_t lastSeparator = path.find_last_of("\\/");
  const std::string_view name =
      lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator);
  const std::size_t nameChars = CharacterStarts(name).size();
  constexpr std::size_t kEllipsis = 3;
  // The file name is kept whole when it leaves room for the path's first characters;
  // otherwise the name's own end is what stays.
  if (nameChars + kEllipsis + 3 > kRecentLabelChars) {
    const std::size_t keep = kRecentLabelChars - kEllipsis;
    return "..." + std::string(path.substr(starts[starts.size() - keep]));
  }
  const std::size_t head = kRecentLabelChars - kEllipsis - nameChars;
  return std::string(path.substr(0, starts[head])) + "..." + std::string(name);
}

}  // namespace

bool SamePath(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t la = 0, lb = 0;
    if (Folded(CodeAt(a, i, la)) != Folded(CodeAt(b, j, lb))) return false;
    i += la;
    j += lb;
  }
  return i == a.size() && j == b.size();
}

void AddRecentFile(std::vector<std::string>& list, const std::string& path, std::size_t capacity) {
  RemoveRecentFile(list, path);
  list.insert(list.begin(), path);
  if (list.size() > capacity) list.resize(capacity);
}

bool RemoveRecentFile(std::vector<std::string>& list, std::string_view path) {
  const auto kept = std::remove_if(list.begin(), list.end(),
                                   [&](const std::string& entry) { return SamePath(entry, path); });
  const bool removed = kept != list.end();
  list.erase(kept, list.end());
  return removed;
}

std::string RecentMenuLabel(std::size_t index, std::string_view path) {
  std::string label = "&" + std::to_string(index + 1) + " ";
  for (char c : Shortened(path)) {
    if (c == '&') label += '&';
    label += c;
  }
  return label;
}

}  // namespace pixmuta::ui
