#include "cli/edit_distance.h"

#include <algorithm>

namespace pixmuta::cli {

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
