#pragma once
// The machine's name tables: numeric and string variables and macro functions, looked up
// and defined by name.

#include "vm/language_hooks.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::vm {

// NameClass characters, also the token kinds of names.
enum NameClass : char {
  kKeywordClass = '@',
  kOperatorClass = '*',
  kFunctionClass = '#',
  kMacroClass = '\\',
  kNumVarClass = 'F',
  kStrVarClass = 'S',
  kNewClass = 'N',
};

// A name starts with an ASCII letter or '_' and goes on with letters, digits and '_';
// bytes of 0x80 and above are neither letters nor digits.
bool IsNameStartChar(char c);
bool IsNameChar(char c);

// The NameClass of a valid name, or 0 with one of the four name messages. Names that
// reserved (the language's own) are classed first; it may be null: none reserved.
[[nodiscard]] char CheckName(const Machine& machine, const char* name, ReservedNameClass reserved,
                             char* errorText);

[[nodiscard]] ValueRef FindNumVar(const Machine& machine, const char* name, char* errorText);
[[nodiscard]] ValueRef FindStrVar(const Machine& machine, const char* name, char* errorText);
[[nodiscard]] int FindMacro(const Machine& machine, const char* name, char* errorText);

// Create or assign; the index (1..99 / 1..49) or 0. The names the machine's language
// reserves are refused (see vm/language_hooks.h).
[[nodiscard]] int DefineNumVar(Machine& machine, const char* name, double value, char* errorText);
[[nodiscard]] int DefineStrVar(Machine& machine, const char* name, const char* text,
                               char* errorText);
void ClearNumVars(Machine& machine);

}  // namespace pixmuta::vm
