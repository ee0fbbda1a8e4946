/*
 * Replaces a range of tokens by another sequence while keeping the four parallel arrays in step.
 * The old range is closed up first and a gap for the new tokens opened afterwards, so the capacity
 * test counts only what remains.
 */
#include "lang/token_splice.h"

#include <cstring>

#include "lang/argument_split.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// Moves tokens from..count-1 (and the terminator) to start at `to`.
void MoveTail(TokenSeq& seq, int from, int to, int count) {
  const auto length = static_cast<std::size_t>(count - from);
  // Source and target may overlap, hence memmove; only kinds has a terminator to carry along.
  std::memmove(seq.kinds + to, seq.kinds + from, length + 1);
  std::memmove(seq.values + to, seq.values + from, length * sizeof seq.values[0]);
  std::memmove(seq.starts + to, seq.starts + from, length * sizeof seq.starts[0]);
  std::memmove(seq.ends + to, seq.ends + from, length * sizeof seq.ends[0]);
}

}  // namespace

int SpliceTokens(TokenSeq& seq, int first, int last, const TokenSeq& inserted, char* errorText) {
  int count = TokenCount(seq);
  if (first < 0 || first > count) first = count;
  if (last >= count) last = count - 1;
  // A last below first removes nothing, which makes the call a plain insertion.
  if (last >= first) {
    MoveTail(seq, last + 1, first, count);
    count -= last - first + 1;
  }
  const int added = TokenCount(inserted);
  if (added == 0) return 1;
  if (count + added >= kMaxTokens) {
    vm::SetError(errorText, "生成過程コード領域が足りません");
    return 0;
  }
  // Replacing 3..5 of ten tokens by two leaves seven, then moves 3..6 to 5..8.
  MoveTail(seq, first, first + added, count);
  std::memcpy(seq.kinds + first, inserted.kinds, static_cast<std::size_t>(added));
  std::memcpy(seq.values + first, inserted.values,
              static_cast<std::size_t>(added) * sizeof seq.values[0]);
  std::memcpy(seq.starts + first, inserted.starts,
              static_cast<std::size_t>(added) * sizeof seq.starts[0]);
  std::memcpy(seq.ends + first, inserted.ends,
              static_cast<std::size_t>(added) * sizeof seq.ends[0]);
  return 1;
}

}  // namespace pixmuta::lang
