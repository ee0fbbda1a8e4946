/*
 * Tells the language's own names from others and keeps the constants of an ExecCode free of
 * duplicates. CheckName passes ReservedNameClass to the machine's check as a callback, which is
 * how the vm side learns of keywords, operators and functions. Both intern functions look for an
 * equal entry first and otherwise claim the lowest free slot; slot 0 is never handed out.
 */
#include "lang/names.h"

#include <cstring>

#include "lang/op_table.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

// Copies at most capacity - 1 bytes of source and always terminates.
template <std::size_t N>
void CopyBounded(char (&dest)[N], const char* source) {
  std::size_t i = 0;
  for (; i + 1 < N && source[i] != '\0'; ++i) dest[i] = source[i];
  dest[i] = '\0';
}

bool IsKeyword(const char* name) {
  for (int row = 0; kKeywordTable[row].code != 0; ++row) {
    if (std::strcmp(kKeywordTable[row].name, name) == 0) return true;
  }
  return false;
}

// The first OpTable row with the name, or nullptr.
const OpRow* FirstOpRow(const char* name) {
  for (int row = 1; kOpTable[row].code != 0; ++row) {
    if (std::strcmp(kOpTable[row].name, name) == 0) return &kOpTable[row];
  }
  return nullptr;
}

}  // namespace

char ReservedNameClass(const char* name) {
  if (IsKeyword(name)) return kKeywordClass;
  if (const OpRow* row = FirstOpRow(name)) {
    // The first row speaks for all overloads: "add" has priority 4 and counts as an operator,
    // "sin" has 0 and counts as a function.
    return row->priority != 0 ? kOperatorClass : kFunctionClass;
  }
  return 0;
}

char CheckName(const vm::Machine& machine, const char* name, char* errorText) {
  return vm::CheckName(machine, name, &ReservedNameClass, errorText);
}

vm::ValueRef InternNumConst(vm::ExecCode& code, double value, char* errorText) {
  int free = 0;
  for (int i = 1; i < vm::kNumConstCount; ++i) {
    const vm::NumConst& entry = code.numConsts[i];
    if (entry.used != 0 && entry.value == value) return vm::MakeRef(vm::kNumConstTag, i);
    // The free slot is only remembered here, because an equal constant may still sit behind the
    // gap.
    if (entry.used == 0 && free == 0) free = i;
  }
  if (free == 0) {
    vm::SetError(errorText, "数値定数領域が足りません");
    return 0;
  }
  code.numConsts[free].used = vm::kUsedFlag;
  code.numConsts[free].value = value;
  return vm::MakeRef(vm::kNumConstTag, free);
}

vm::ValueRef InternStrConst(vm::ExecCode& code, const char* text, char* errorText) {
  int free = 0;
  for (int i = 1; i < vm::kStrConstCount; ++i) {
    const vm::StrConst& entry = code.strConsts[i];
    if (entry.used != 0 && std::strcmp(entry.text, text) == 0) {
      return vm::MakeRef(vm::kStrConstTag, i);
    }
    if (entry.used == 0 && free == 0) free = i;
  }
  if (free == 0) {
    vm::SetError(errorText, "文字列定数領域が足りません");
    return 0;
  }
  code.strConsts[free].used = vm::kUsedFlag;
  CopyBounded(code.strConsts[free].text, text);
  return vm::MakeRef(vm::kStrConstTag, free);
}

}  // namespace pixmuta::lang
