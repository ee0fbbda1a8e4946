#pragma once
// What the machine asks of the language while code runs: define and defunc check a new
// name against the language's own names (keywords, operators, functions), and defunc
// tokenizes a macro body.
//
// The language installs its hooks in Machine::language when it sets a machine up for
// compiling (lang::InstallLanguage, called by DefinePredefinedVariables and
// CompileExpression). On a machine without them, define reserves no name beyond those
// in the machine's own tables, and defunc fails with "サポートしていない命令が含まれています".

#include "vm/machine.h"

namespace pixmuta::vm {

// The NameClass of a name the language reserves, or 0 for any other name.
using ReservedNameClass = char (*)(const char* name);

struct LanguageHooks {
  ReservedNameClass reservedNameClass;
  // Stores a macro function: its MacroTable index (1..49), or 0 with one message.
  int (*defineMacro)(Machine& machine, const char* name, const char* body, char* errorText);
};

}  // namespace pixmuta::vm
