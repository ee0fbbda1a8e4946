/*
 * Drives one compilation on fresh work slots and a cleared ExecCode, stopping at the first stage
 * that fails. The token sequence is shared by the stages: macro expansion rewrites it and code
 * generation consumes it. Each failure with no known place is reported as {0, 0} once the tokens
 * have been read.
 */
#include "lang/compiler.h"

#include "lang/code_generation.h"
#include "lang/install_language.h"
#include "lang/macro_expansion.h"
#include "lang/tokenizer.h"
#include "lang/work_slots.h"

namespace pixmuta::lang {

// Code 0 marks a free instruction, so leftovers from an earlier compilation would push new code
// behind them.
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
  ErrorPlace place;
  return CompileExpression(machine, text, code, errorText, place);
}

int CompileExpression(vm::Machine& machine, const char* text, vm::ExecCode& code, char* errorText,
                      ErrorPlace& place) {
  InstallLanguage(machine);
  // Must come before Tokenize, which already works on this code.
  ResetExecCode(code);
  place = {};
  WorkSlotMap slots;
  ClearWorkSlots(slots);
  TokenSeq tokens;
  if (!Tokenize(machine, text, tokens, code, errorText, place.offset, place.length)) return 0;
  TokenPlace tokenPlace;
  // Checked again after expansion, since the macros may have changed the order of the tokens.
  if (!CheckSyntax(tokens.kinds, errorText, tokenPlace) ||
      !ExpandMacros(machine, tokens, code, errorText, tokenPlace) ||
      !CheckSyntax(tokens.kinds, errorText, tokenPlace)) {
    place = tokenPlace.first >= 0 ? PlaceOfTokens(tokens, tokenPlace.first, tokenPlace.last)
                                  : ErrorPlace{0, 0};
    return 0;
  }
  if (!GenerateCode(tokens, slots, code, errorText, place)) {
    if (place.offset < 0) place = {0, 0};
    return 0;
  }
  return 1;
}

}  // namespace pixmuta::lang
