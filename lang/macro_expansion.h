#pragma once
// Replacing every macro function call of a TokenSeq by the macro's body, its argument
// references ($1..$10) replaced by the tokens of the arguments.

#include "lang/token_seq.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

// The most macro calls one expansion replaces. A body may call macros defined before it, so
// a chain of macros that each call the previous one several times needs exponentially many
// replacements while its token count stays small; the count bounds the compile's time.
// Written filters need a few hundred at most, since nearly every replacement leaves tokens
// of its own in a result that holds fewer than 300.
constexpr int kMaxMacroExpansions = 10000;

// 1 when no macro token is left; 0 with a message ("マクロ関数の展開回数が多すぎます" when
// a further call would exceed kMaxMacroExpansions). Constants of the bodies are interned
// into code.
[[nodiscard]] int ExpandMacros(const vm::Machine& machine, TokenSeq& tokens, vm::ExecCode& code,
                               char* errorText);
// The same; on failure place holds the call at fault (the macro token to its ')').
[[nodiscard]] int ExpandMacros(const vm::Machine& machine, TokenSeq& tokens, vm::ExecCode& code,
                               char* errorText, TokenPlace& place);

}  // namespace pixmuta::lang
