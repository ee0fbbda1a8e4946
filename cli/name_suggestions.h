#pragma once
// The names of the library nearest to one that is not there, for "did you mean ...?", and
// the edit distance they are found by.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixmuta::cli {

// At most three of names (Shift-JIS), nearest first, that differ from wanted only in the
// case of ASCII letters or by a few edits (a character added, dropped, changed, or two
// swapped: at most one for every four bytes of wanted, and one at least); each name once.
std::vector<std::string> NearestNames(const std::string& wanted,
                                      const std::vector<std::string>& names);

// " did you mean 'A'?", " did you mean 'A' or 'B'?", " did you mean 'A', 'B' or 'C'?"
// with the names as UTF-8; empty for none.
std::string DidYouMean(const std::vector<std::string>& utf8Names);

// The edit distance from one text to many others: insertions, deletions, substitutions and
// swaps of neighbours (each edit on bytes, no part of the text edited twice), worked out 64
// positions of the first text at a time.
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
