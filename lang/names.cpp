#include "lang/names.h"

#include <cstring>

#include "lang/op_table.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

constexpr int kMaxName = vm::kNameSize - 1;  // 20

// Length of text, counting no further than limit + 1.
int BoundedLength(const char* text, int limit) {
  int n = 0;
  while (n <= limit && text[n] != '\0') ++n;
  return n;
}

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

// Index of the first used entry named name, in 1..count-1, or 0. Free entries never match.
template <typename Entry, std::size_t N>
int FindEntry(const std::array<Entry, N>& table, const char* name) {
  if (name[0] == '\0') return 0;
  for (std::size_t i = 1; i < N; ++i) {
    if (std::strcmp(table[i].name, name) == 0) return static_cast<int>(i);
  }
  return 0;
}

template <typename Entry, std::size_t N>
int FindFreeEntry(const std::array<Entry, N>& table) {
  for (std::size_t i = 1; i < N; ++i) {
    if (table[i].name[0] == '\0') return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

bool IsNameStartChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) { return IsNameStartChar(c) || (c >= '0' && c <= '9'); }

char CheckName(const vm::Machine& machine, const char* name, char* errorText) {
  const int length = BoundedLength(name, kMaxName);
  if (length == 0) {
    vm::SetError(errorText, "名前が短すぎます");
    return 0;
  }
  if (length > kMaxName) {
    vm::SetError(errorText, "名前 %-.20s... が長すぎます", name);
    return 0;
  }
  if (!IsNameStartChar(name[0])) {
    vm::SetError(errorText, "名前 %s の初期文字が不正です", name);
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (!IsNameChar(name[i])) {
      vm::SetError(errorText, "名前 %s に不正な文字が含まれています", name);
      return 0;
    }
  }
  if (IsKeyword(name)) return kKeywordClass;
  if (const OpRow* row = FirstOpRow(name)) {
    return row->priority != 0 ? kOperatorClass : kFunctionClass;
  }
  if (FindEntry(machine.macros, name) != 0) return kMacroClass;
  if (FindEntry(machine.numVars, name) != 0) return kNumVarClass;
  if (FindEntry(machine.strVars, name) != 0) return kStrVarClass;
  return kNewClass;
}

vm::ValueRef FindNumVar(const vm::Machine& machine, const char* name, char* errorText) {
  const int index = FindEntry(machine.numVars, name);
  if (index == 0) {
    vm::SetError(errorText, "変数 %s は存在しません", name);
    return 0;
  }
  return vm::MakeRef(vm::kNumVarTag, index);
}

vm::ValueRef FindStrVar(const vm::Machine& machine, const char* name, char* errorText) {
  const int index = FindEntry(machine.strVars, name);
  if (index == 0) {
    vm::SetError(errorText, "変数 %s は存在しません", name);
    return 0;
  }
  return vm::MakeRef(vm::kStrVarTag, index);
}

int FindMacro(const vm::Machine& machine, const char* name, char* errorText) {
  const int index = FindEntry(machine.macros, name);
  if (index == 0) vm::SetError(errorText, "マクロ関数 %s は存在しません", name);
  return index;
}

int DefineNumVar(vm::Machine& machine, const char* name, double value, char* errorText) {
  const char nameClass = CheckName(machine, name, errorText);
  if (nameClass == 0) return 0;
  if (nameClass == kNumVarClass) {
    const int index = FindEntry(machine.numVars, name);
    machine.numVars[index].value = value;
    return index;
  }
  if (nameClass != kNewClass) {
    vm::SetError(errorText, "名前 %s は数値変数名ではありません", name);
    return 0;
  }
  const int index = FindFreeEntry(machine.numVars);
  if (index == 0) {
    vm::SetError(errorText, "数値変数領域が足りません");
    return 0;
  }
  CopyBounded(machine.numVars[index].name, name);
  machine.numVars[index].value = value;
  return index;
}

int DefineStrVar(vm::Machine& machine, const char* name, const char* text, char* errorText) {
  const char nameClass = CheckName(machine, name, errorText);
  if (nameClass == 0) return 0;
  int index = 0;
  if (nameClass == kStrVarClass) {
    index = FindEntry(machine.strVars, name);
  } else if (nameClass != kNewClass) {
    vm::SetError(errorText, "名前 %s は文字列変数名ではありません", name);
    return 0;
  } else {
    index = FindFreeEntry(machine.strVars);
    if (index == 0) {
      vm::SetError(errorText, "文字列変数領域が足りません");
      return 0;
    }
    CopyBounded(machine.strVars[index].name, name);
  }
  CopyBounded(machine.strVars[index].value, text);
  return index;
}

void ClearNumVars(vm::Machine& machine) {
  for (vm::NumVar& entry : machine.numVars) entry = vm::NumVar{};
}

vm::ValueRef InternNumConst(vm::ExecCode& code, double value, char* errorText) {
  int free = 0;
  for (int i = 1; i < vm::kNumConstCount; ++i) {
    const vm::NumConst& entry = code.numConsts[i];
    if (entry.used != 0 && entry.value == value) return vm::MakeRef(vm::kNumConstTag, i);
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
