#include "lang/compiler.h"

#include "lang/code_generation.h"
#include "lang/install_language.h"
#include "lang/macro_expansion.h"
#include "lang/tokenizer.h"
#include "lang/work_slots.h"

namespace pixmuta::lang {

void ResetExecCode(vm::ExecCode& code) {
  for (auto& entry : code.numConsts) {
    entry.used = 0;
    entry.value = 0.0;
  }
  for (auto& entry : code.strConsts) {
    entry.used = 0;
    for (auto& c : entry.text) c = '\0';
  }
  for (auto& instruction : code.code) instruction = vm::Instruction{};
}

int CompileExpression(vm::Machine& machine, const char* text, vm::ExecCode& code, char* errorText) {
  InstallLanguage(machine);
  ResetExecCode(code);
  WorkSlotMap slots;
  ClearWorkSlots(slots);
  TokenSeq tokens;
  return Tokenize(machine, text, tokens, code, errorText) && CheckSyntax(tokens.kinds, errorText) &&
         ExpandMacros(machine, tokens, code, errorText) && CheckSyntax(tokens.kinds, errorText) &&
         GenerateCode(tokens, slots, code, errorText);
}

}  // namespace pixmuta::lang
