#pragma once
// The names of the library nearest to one that is not there, for "did you mean ...?".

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

}  // namespace pixmuta::cli
