#pragma once
// The list of recently opened or saved files and how the ﾌｧｲﾙ menu shows it. Paths are
// UTF-8 text, as the settings store keeps them.

#include <string>
#include <string_view>
#include <vector>

namespace pixmuta::ui {

// Whether two paths name the same file as Windows compares names: letters of either case
// (ASCII, Latin-1 and the full-width Latin letters) alike, and "/" the same as "\".
bool SamePath(std::string_view a, std::string_view b);

// Puts path first, dropping an earlier entry of the same file and the entries past
// capacity (the oldest).
void AddRecentFile(std::vector<std::string>& list, const std::string& path, std::size_t capacity);
// Drops every entry of the same file as path; true when one was dropped.
bool RemoveRecentFile(std::vector<std::string>& list, std::string_view path);

// The longest path a menu label shows whole, in characters; a longer one keeps its
// beginning and its file name, joined by "...".
constexpr std::size_t kRecentLabelChars = 60;

// The menu label of the entry at index (from 0): "&1 C:\photos\a.png", with "&" in the path
// doubled so the menu shows it, and a long path shortened in the middle.
std::string RecentMenuLabel(std::size_t index, std::string_view path);

}  // namespace pixmuta::ui
