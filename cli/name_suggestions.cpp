#include "cli/name_suggestions.h"

#include <algorithm>
#include <utility>

#include "cli/edit_distance.h"

namespace pixmuta::cli {
namespace {

// ASCII letters in lower case; the second byte of a Shift-JIS double-byte character is
// left alone, though it may fall among the letters.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(folded[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

// Keeps the three nearest names, nearest first and, at one distance, in the order first
// seen; each name once.
void Keep(std::vector<std::pair<std::size_t, std::string>>& nearest, std::size_t distance,
          const std::string& name) {
  for (const auto& entry : nearest) {
    if (entry.second == name) return;
  }
  if (nearest.size() == 3 && distance >= nearest.back().first) return;
  auto place = nearest.begin();
  while (place != nearest.end() && place->first <= distance) ++place;
  nearest.emplace(place, distance, name);
  if (nearest.size() > 3) nearest.pop_back();
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& wanted,
                                      const std::vector<std::string>& names) {
  const std::string folded = Folded(wanted);
  const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 4);
  EditDistance distanceFrom(folded);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& name : names) {
    if (name == wanted) continue;
    // Every added or dropped byte is an edit: a name too long or too short is never near.
    const std::size_t length = name.size();
    if ((length > wanted.size() ? length - wanted.size() : wanted.size() - length) > allowed) {
      continue;
    }
    const std::size_t distance = distanceFrom.To(Folded(name), allowed);
    if (distance <= allowed) Keep(near, distance, name);
  }
  std::vector<std::string> nearest;
  for (const auto& entry : near) nearest.push_back(entry.second);
  return nearest;
}

std::string DidYouMean(const std::vector<std::string>& utf8Names) {
  if (utf8Names.empty()) return "";
  std::string text = " did you mean ";
  for (std::size_t i = 0; i < utf8Names.size(); ++i) {
    if (i > 0) text += i + 1 == utf8Names.size() ? " or " : ", ";
    text += "'" + utf8Names[i] + "'";
  }
  return text + "?";
}

}  // namespace pixmuta::cli
