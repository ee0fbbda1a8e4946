#pragma once
// From an expression text to a TokenSeq: names resolved, literals interned.

#include "lang/token_seq.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

constexpr int kTokenTextSize = 201;  // a token's text: up to 200 characters and a NUL

int Tokenize(const vm::Machine& machine, const char* text, TokenSeq& tokens, vm::ExecCode& code,
             char* errorText);
// Copies text[first..last] (to the end when last < 0) into buffer (kTokenTextSize bytes);
// 0 with "トークンが長すぎです" beyond 200 characters.
int CopyTokenText(const char* text, int first, int last, char* buffer, char* errorText);
bool IsOperatorChar(char c);

}  // namespace pixmuta::lang
