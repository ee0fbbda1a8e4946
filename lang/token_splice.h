#pragma once
// Replacing a stretch of a TokenSeq by the tokens of another.

#include "lang/token_seq.h"

namespace pixmuta::lang {

// Replaces tokens first..last (kinds, values and places) by the whole of inserted. 0 with
// "生成過程コード領域が足りません" when the result would hold 300 tokens or more.
[[nodiscard]] int SpliceTokens(TokenSeq& seq, int first, int last, const TokenSeq& inserted,
                               char* errorText);

}  // namespace pixmuta::lang
