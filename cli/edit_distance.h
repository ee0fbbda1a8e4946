#pragma once
// The edit distance from one text to many others: insertions, deletions, substitutions and
// swaps of neighbours (each edit on bytes, no part of the text edited twice), worked out 64
// positions of the first text at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixmuta::cli {

class EditDistance {
 public:
  explicit EditDistance(const std::string& from);

  // The distance from the text given at construction to text when it is at most limit,
  // otherwise limit + 1: the work ends as soon as the distance cannot come down to limit.
  std::size_t To(const std::string& text, std::size_t limit);

 private:
  std::size_t length_ = 0;
  std::size_t words_ = 0;
  // For every byte value, words_ words of the positions where it stands in the text.
  std::vector<std::uint64_t> positions_;
  // The state of one column of the table: rises and falls between neighbouring rows, the
  // rows whose diagonal step costs nothing, and the positions of the column before.
  std::vector<std::uint64_t> up_, down_, diagonal_, before_;
};

}  // namespace pixmuta::cli
