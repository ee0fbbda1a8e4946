#pragma once
// Names and the process-wide tables: numeric and string variables, macro functions,
// and the constant pools of an ExecCode.

#include "vm/exec_code.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::lang {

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

// The NameClass of a valid name, or 0 with one of the four name messages.
char CheckName(const vm::Machine& machine, const char* name, char* errorText);

vm::ValueRef FindNumVar(const vm::Machine& machine, const char* name, char* errorText);
vm::ValueRef FindStrVar(const vm::Machine& machine, const char* name, char* errorText);
int FindMacro(const vm::Machine& machine, const char* name, char* errorText);

// Create or assign; the index (1..99 / 1..49) or 0.
int DefineNumVar(vm::Machine& machine, const char* name, double value, char* errorText);
int DefineStrVar(vm::Machine& machine, const char* name, const char* text, char* errorText);
void ClearNumVars(vm::Machine& machine);

vm::ValueRef InternNumConst(vm::ExecCode& code, double value, char* errorText);
vm::ValueRef InternStrConst(vm::ExecCode& code, const char* text, char* errorText);

}  // namespace pixmuta::lang
