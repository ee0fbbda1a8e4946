/*
 * Ranks names by their edit distance from a wanted name and words the nearest as a question.
 * Distances are taken between case-folded copies, while the names are returned in their own
 * spelling. NearestNames gives Shift-JIS and DidYouMean takes UTF-8, so the caller has to convert
 * in between.
 */
#include "cli/name_suggestions.h"

#include <algorithm>

namespace pixmuta::cli {
namespace {

// ASCII letters in lower case; the second byte of a Shift-JIS double-byte character is
// left alone, though it may fall among the letters.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(folded[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      // Steps over the second byte: in the pair 0x83 0x41 the 0x41 would otherwise pass for 'A'
      // and turn the character into another.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

// Edits from a to b: insertions, deletions, substitutions and swaps of neighbours.
std::size_t Distance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  // d[i][j] is the cost of turning the first i bytes of a into the first j of b. Bytes are
  // counted, not characters, so changing one double-byte character can cost two.
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // A swap costs one edit instead of two: for "bulr" and "blur", d[3][3] becomes d[1][1] + 1 =
      // 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& wanted,
                                      const std::vector<std::string>& names) {
  const std::string folded = Folded(wanted);
  // Up to 7 bytes allow one edit, 8 to 11 allow two, 12 to 15 three.
  const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 4);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& name : names) {
    // Only the exact name is left out; one that differs just in case has distance 0 and comes
    // first.
    if (name == wanted) continue;
    const std::size_t distance = Distance(folded, Folded(name));
    if (distance > allowed) continue;
    const bool seen = std::any_of(near.begin(), near.end(),
                                  [&](const auto& entry) { return entry.second == name; });
    if (!seen) near.emplace_back(distance, name);
  }
  // The stable sort keeps names of equal distance in the order the caller gave them.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < near.size() && i < 3; ++i) nearest.push_back(near[i].second);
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
