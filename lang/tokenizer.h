#pragma once
// From an expression text to a TokenSeq: names resolved, literals interned.

#include "lang/token_seq.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

constexpr int kTokenTextSize = 201;  // a token's text: up to 200 characters and a NUL

[[nodiscard]] int Tokenize(const vm::Machine& machine, const char* text, TokenSeq& tokens,
                           vm::ExecCode& code, char* errorText);
// The same, and on failure the bytes of the text it stopped at.
[[nodiscard]] int Tokenize(const vm::Machine& machine, const char* text, TokenSeq& tokens,
                           vm::ExecCode& code, char* errorText, int& failedOffset,
                           int& failedLength);
bool IsOperatorChar(char c);

}  // namespace pixmuta::lang
