#include "cli/name_suggestions.h"

#include <algorithm>
#include <utility>

#include "cli/text_encoding.h"

namespace pixmuta::cli {
namespace {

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
  const std::string folded = FoldAsciiCase(wanted);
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
    const std::size_t distance = distanceFrom.To(FoldAsciiCase(name), allowed);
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

// The column-wise form of the distance table for a fixed text: a column holds the
// distances from every beginning of that text to one beginning of the other, and as
// neighbouring entries differ by -1, 0 or 1, a column is kept as two bit sets (where it
// rises, where it falls), 64 rows to a word, with carries from word to word.

EditDistance::EditDistance(const std::string& from)
    : length_(from.size()), words_((from.size() + 63) / 64), positions_(256 * words_) {
  for (std::size_t i = 0; i < length_; ++i) {
    const unsigned char c = static_cast<unsigned char>(from[i]);
    positions_[c * words_ + i / 64] |= std::uint64_t{1} << (i % 64);
  }
  up_.resize(words_);
  down_.resize(words_);
  diagonal_.resize(words_);
  before_.resize(words_);
}

std::size_t EditDistance::To(const std::string& text, std::size_t limit) {
  if (length_ == 0) return std::min(text.size(), limit + 1);
  for (std::size_t w = 0; w < words_; ++w) {
    up_[w] = ~std::uint64_t{0};
    down_[w] = 0;
    diagonal_[w] = 0;
    before_[w] = 0;
  }
  std::uint64_t* ups = up_.data();
  std::uint64_t* downs = down_.data();
  std::uint64_t* diagonals = diagonal_.data();
  std::uint64_t* befores = before_.data();
  const std::uint64_t last = std::uint64_t{1} << ((length_ - 1) % 64);
  std::size_t distance = length_;
  std::size_t left = text.size();
  for (const char ch : text) {
    // Each byte still to come lowers the distance by one at most.
    if (distance > limit + left) return limit + 1;
    --left;
    const std::uint64_t* match = &positions_[static_cast<unsigned char>(ch) * words_];
    std::uint64_t riseCarry = 1;  // the first row rises by one in every column
    std::uint64_t fallCarry = 0;
    std::uint64_t sumCarry = 0;
    std::uint64_t swapCarry = 0;
    for (std::size_t w = 0; w < words_; ++w) {
      const std::uint64_t pm = match[w];
      const std::uint64_t up = ups[w];
      const std::uint64_t down = downs[w];
      // Swaps: this byte matches the row above, and the previous byte this row.
      const std::uint64_t swapFrom = ~diagonals[w] & pm;
      const std::uint64_t swap = ((swapFrom << 1) | swapCarry) & befores[w];
      swapCarry = swapFrom >> 63;
      const std::uint64_t x = pm & up;
      const std::uint64_t partial = x + up;
      const std::uint64_t sum = partial + sumCarry;
      sumCarry = (partial < x || sum < partial) ? 1 : 0;
      const std::uint64_t diagonal = (sum ^ up) | pm | down | swap;
      const std::uint64_t rise = down | ~(diagonal | up);
      const std::uint64_t fall = diagonal & up;
      if (w + 1 == words_) {
        if ((rise & last) != 0) ++distance;
        if ((fall & last) != 0) --distance;
      }
      const std::uint64_t riseShifted = (rise << 1) | riseCarry;
      const std::uint64_t fallShifted = (fall << 1) | fallCarry;
      riseCarry = rise >> 63;
      fallCarry = fall >> 63;
      ups[w] = fallShifted | ~(diagonal | riseShifted);
      downs[w] = riseShifted & diagonal;
      diagonals[w] = diagonal;
      befores[w] = pm;
    }
  }
  return distance > limit ? limit + 1 : distance;
}

}  // namespace pixmuta::cli
