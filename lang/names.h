#pragma once
// Names as the language sees them: the language's own names first, then the machine's
// tables of variables and macro functions; and the constant pools of an ExecCode.

#include "vm/exec_code.h"
#include "vm/machine.h"
#include "vm/name_tables.h"
#include "vm/value_ref.h"

namespace pixmuta::lang {

// The machine's name tables (vm/name_tables.h), as the tokenizer and the compiler use them.
using vm::ClearNumVars;
using vm::DefineNumVar;
using vm::DefineStrVar;
using vm::FindMacro;
using vm::FindNumVar;
using vm::FindStrVar;
using vm::IsNameChar;
using vm::IsNameStartChar;
using vm::kFunctionClass;
using vm::kKeywordClass;
using vm::kMacroClass;
using vm::kNewClass;
using vm::kNumVarClass;
using vm::kOperatorClass;
using vm::kStrVarClass;
using vm::NameClass;

// kKeywordClass, kOperatorClass or kFunctionClass for a keyword, operator or function
// name, or 0 for any other name.
char ReservedNameClass(const char* name);

// The NameClass of a valid name, the language's own names first, or 0 with one of the
// four name messages.
[[nodiscard]] char CheckName(const vm::Machine& machine, const char* name, char* errorText);

[[nodiscard]] vm::ValueRef InternNumConst(vm::ExecCode& code, double value, char* errorText);
[[nodiscard]] vm::ValueRef InternStrConst(vm::ExecCode& code, const char* text, char* errorText);

}  // namespace pixmuta::lang
