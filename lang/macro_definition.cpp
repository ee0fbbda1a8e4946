#include "lang/macro_definition.h"

#include <cstring>

#include "lang/names.h"
#include "lang/token_seq.h"
#include "lang/tokenizer.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

// The highest $n referenced by the tokens, or 1 when there is none.
int ArgumentCount(const TokenSeq& tokens) {
  int count = 1;
  for (int i = 0; tokens.kinds[i] != '\0'; ++i) {
    if (tokens.kinds[i] == '$' && tokens.values[i] + 1 > count) count = tokens.values[i] + 1;
  }
  return count;
}

bool LongerThan(const char* text, int limit) {
  for (int i = 0; i <= limit; ++i) {
    if (text[i] == '\0') return false;
  }
  return true;
}

}  // namespace

int DefineMacro(vm::Machine& machine, const char* name, const char* body, char* errorText) {
  const char nameClass = CheckName(machine, name, errorText);
  if (nameClass == 0) return 0;
  if (nameClass != kNewClass) {
    vm::SetError(errorText, "名前 %s は既に使われています", name);
    return 0;
  }
  // The body is kept whole or not at all: a cut body would expand to something else.
  if (LongerThan(body, vm::kMaxText)) {
    vm::SetError(errorText, "マクロ関数の本体が長すぎます");
    return 0;
  }
  // The body's constants go to a scratch pool that is dropped afterwards.
  TokenSeq tokens;
  vm::ExecCode scratch;
  if (!Tokenize(machine, body, tokens, scratch, errorText)) return 0;

  for (int index = 1; index < vm::kMacroCount; ++index) {
    vm::Macro& entry = machine.macros[index];
    if (entry.name[0] != '\0') continue;
    std::strcpy(entry.name, name);
    std::strcpy(entry.body, body);
    entry.argCount = static_cast<std::uint8_t>(ArgumentCount(tokens));
    return index;
  }
  vm::SetError(errorText, "マクロ関数格納領域が足りません");
  return 0;
}

}  // namespace pixmuta::lang
