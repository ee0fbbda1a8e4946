#pragma once
// Replacing every macro function call of a TokenSeq by the macro's body, its argument
// references ($1..$10) replaced by the tokens of the arguments.

#include "lang/token_seq.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

// 1 when no macro token is left; 0 with a message. Constants of the bodies are interned
// into code.
int ExpandMacros(const vm::Machine& machine, TokenSeq& tokens, vm::ExecCode& code, char* errorText);
// The same; on failure place holds the call at fault (the macro token to its ')').
int ExpandMacros(const vm::Machine& machine, TokenSeq& tokens, vm::ExecCode& code, char* errorText,
                 TokenPlace& place);

}  // namespace pixmuta::lang
