// The suggestions for a missing filter name, and the cut-off edit distance behind them,
// against the full table of distances they replace, over generated names.
#include "cli/name_suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/text_encoding.h"

namespace pixmuta::cli {
namespace {

// The whole table: insertions, deletions, substitutions and swaps of neighbours.
std::size_t FullDistance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

// Every name's full distance, then a stable sort and the first three names.
std::vector<std::string> FullNearestNames(const std::string& wanted,
                                          const std::vector<std::string>& names) {
  const std::string folded = FoldAsciiCase(wanted);
  const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 4);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& name : names) {
    if (name == wanted) continue;
    const std::size_t distance = FullDistance(folded, FoldAsciiCase(name));
    if (distance > allowed) continue;
    const bool seen = std::any_of(near.begin(), near.end(),
                                  [&](const auto& entry) { return entry.second == name; });
    if (!seen) near.emplace_back(distance, name);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < near.size() && i < 3; ++i) nearest.push_back(near[i].second);
  return nearest;
}

class Names {
 public:
  explicit Names(unsigned seed) : random_(seed) {}

  int Below(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

  // Bytes from a few letters in both cases, the lead and second byte of a Shift-JIS
  // character, and more, so that names come near each other.
  std::string Text(int length) {
    static const char kBytes[] = {'a', 'b', 'c', 'A', 'B', '1', '_', '\x82', '\xA0', '\xE0'};
    std::string text;
    for (int i = 0; i < length; ++i) text += kBytes[Below(sizeof kBytes)];
    return text;
  }

  // text after a few random edits of every kind.
  std::string Edited(std::string text, int edits) {
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(Below(text.size()));
      switch (Below(5)) {
        case 0: text.insert(at, 1, Text(1)[0]); break;
        case 1:
          if (!text.empty()) text.erase(at, 1);
          break;
        case 2:
          if (!text.empty()) text[at] = Text(1)[0];
          break;
        case 3:
          if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
          break;
        default:
          if (!text.empty()) text[at] = static_cast<char>(text[at] ^ 0x20);  // the case
      }
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

// Lengths about the 64-bit words the distance works in.
constexpr int kLengths[] = {0, 1, 2, 3, 7, 20, 63, 64, 65, 100, 127, 128, 129, 200, 298};

TEST(EditDistance, GivesTheFullTablesDistanceUpToItsLimit) {
  Names names(27);
  for (int round = 0; round < 600; ++round) {
    const std::string from = names.Text(kLengths[names.Below(std::size(kLengths))]);
    EditDistance distance(from);
    for (int k = 0; k < 6; ++k) {
      const int edits = names.Below(3) == 0 ? names.Below(200) : names.Below(12);
      const std::string to = names.Below(4) == 0
                                 ? names.Text(kLengths[names.Below(std::size(kLengths))])
                                 : names.Edited(from, edits);
      const std::size_t full = FullDistance(from, to);
      const std::size_t limits[] = {0, 1, full > 0 ? full - 1 : 0, full, full + 1, 1000};
      for (std::size_t limit : limits) {
        ASSERT_EQ(distance.To(to, limit), std::min(full, limit + 1))
            << "from " << from.size() << " bytes to " << to.size() << ", limit " << limit;
      }
    }
  }
}

TEST(EditDistance, CountsASwapOfNeighboursAsOneEdit) {
  const struct {
    const char* from;
    const char* to;
    std::size_t distance;
  } cases[] = {
      {"sepia", "sepai", 1}, {"ab", "ba", 1},          {"abc", "ca", 3},    {"", "abc", 3},
      {"abc", "", 3},        {"kitten", "sitting", 3}, {"abcd", "badc", 2},
  };
  for (const auto& c : cases) {
    EditDistance distance(c.from);
    EXPECT_EQ(distance.To(c.to, 100), c.distance) << c.from << " to " << c.to;
  }
}

TEST(NearestNames, SuggestsWhatTheFullDistancesSuggest) {
  Names names(8);
  for (int round = 0; round < 400; ++round) {
    const std::string wanted = names.Text(kLengths[names.Below(std::size(kLengths))]);
    std::vector<std::string> library;
    const int count = names.Below(40);
    for (int i = 0; i < count; ++i) {
      if (!library.empty() && names.Below(6) == 0) {
        library.push_back(library[names.Below(library.size())]);  // a name twice
      } else if (names.Below(5) == 0) {
        library.push_back(wanted);
      } else {
        const int edits = names.Below(2) == 0 ? names.Below(4) : names.Below(80);
        library.push_back(names.Edited(wanted, edits));
      }
    }
    ASSERT_EQ(NearestNames(wanted, library), FullNearestNames(wanted, library))
        << "round " << round << ", wanted " << wanted.size() << " bytes";
  }
}

}  // namespace
}  // namespace pixmuta::cli
