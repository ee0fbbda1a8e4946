/*
 * Turns names into positions in the machine's fixed arrays and creates or overwrites variables
 * there. Lookups scan from entry 1, which leaves 0 free to mean "not found" or "failed"
 * throughout. A definition first has CheckName class the name, then overwrites a variable of its
 * own type or takes a free entry, so it cannot give a variable a name that is reserved or used by
 * another table. An entry is free exactly when its name is empty, and clearing the numeric
 * variables relies on that.
 */
#include "vm/name_tables.h"

#include <cstring>

#include "vm/error_text.h"

namespace pixmuta::vm {
namespace {

constexpr int kMaxName = kNameSize - 1;  // 20

// Length of text, counting no further than limit + 1.
int BoundedLength(const char* text, int limit) {
  // The result limit + 1 stands for any longer text: a name of 300 characters gives 21, which
  // fails the length test without a full scan.
  int n = 0;
  while (n <= limit && text[n] != '\0') ++n;
  return n;
}

// Copies at most capacity - 1 bytes of source and always terminates.
template <std::size_t N>
void CopyBounded(char (&dest)[N], const char* source) {
  std::size_t i = 0;
  // Testing i + 1 keeps the last byte for the NUL, so a 21-byte name field takes at most 20
  // characters.
  for (; i + 1 < N && source[i] != '\0'; ++i) dest[i] = source[i];
  dest[i] = '\0';
}

// Index of the first used entry named name, in 1..count-1, or 0. Free entries never match.
template <typename Entry, std::size_t N>
int FindEntry(const std::array<Entry, N>& table, const char* name) {
  // Free entries have empty names, so without this test an empty name would match the first free
  // one.
  if (name[0] == '\0') return 0;
  for (std::size_t i = 1; i < N; ++i) {
    if (std::strcmp(table[i].name, name) == 0) return static_cast<int>(i);
  }
  return 0;
}

template <typename Entry, std::size_t N>
int FindFreeEntry(const std::array<Entry, N>& table) {
  // Takes the lowest free position from 1 up, so an entry that was cleared is reused before later
  // ones. A full table gives 0.
  for (std::size_t i = 1; i < N; ++i) {
    if (table[i].name[0] == '\0') return static_cast<int>(i);
  }
  return 0;
}

// A null result is allowed: CheckName then reserves no names beyond those in the tables.
ReservedNameClass ReservedNamesOf(const Machine& machine) {
  return machine.language != nullptr ? machine.language->reservedNameClass : nullptr;
}

}  // namespace

bool IsNameStartChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) { return IsNameStartChar(c) || (c >= '0' && c <= '9'); }

char CheckName(const Machine& machine, const char* name, ReservedNameClass reserved,
               char* errorText) {
  // The length is tested before anything else, so name[0] exists below and the later messages
  // print at most 20 characters of the name.
  const int length = BoundedLength(name, kMaxName);
  if (length == 0) {
    SetError(errorText, "名前が短すぎます");
    return 0;
  }
  if (length > kMaxName) {
    SetError(errorText, "名前 %-.20s... が長すぎます", name);
    return 0;
  }
  if (!IsNameStartChar(name[0])) {
    SetError(errorText, "名前 %s の初期文字が不正です", name);
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (!IsNameChar(name[i])) {
      SetError(errorText, "名前 %s に不正な文字が含まれています", name);
      return 0;
    }
  }
  if (reserved != nullptr) {
    // The language's own names win over the tables. A 0 from the hook only means "not reserved",
    // so the search goes on.
    if (const char nameClass = reserved(name)) return nameClass;
  }
  if (FindEntry(machine.macros, name) != 0) return kMacroClass;
  if (FindEntry(machine.numVars, name) != 0) return kNumVarClass;
  if (FindEntry(machine.strVars, name) != 0) return kStrVarClass;
  return kNewClass;
}

// Gives a reference that carries the type tag, whereas DefineNumVar gives the bare index. The two
// results are not interchangeable.
ValueRef FindNumVar(const Machine& machine, const char* name, char* errorText) {
  const int index = FindEntry(machine.numVars, name);
  if (index == 0) {
    SetError(errorText, "変数 %s は存在しません", name);
    return 0;
  }
  return MakeRef(kNumVarTag, index);
}

ValueRef FindStrVar(const Machine& machine, const char* name, char* errorText) {
  const int index = FindEntry(machine.strVars, name);
  if (index == 0) {
    SetError(errorText, "変数 %s は存在しません", name);
    return 0;
  }
  return MakeRef(kStrVarTag, index);
}

int FindMacro(const Machine& machine, const char* name, char* errorText) {
  const int index = FindEntry(machine.macros, name);
  if (index == 0) SetError(errorText, "マクロ関数 %s は存在しません", name);
  return index;
}

int DefineNumVar(Machine& machine, const char* name, double value, char* errorText) {
  const char nameClass = CheckName(machine, name, ReservedNamesOf(machine), errorText);
  if (nameClass == 0) return 0;
  if (nameClass == kNumVarClass) {
    const int index = FindEntry(machine.numVars, name);
    // The variable keeps its position, so references made to it earlier stay good and read the new
    // value.
    machine.numVars[index].value = value;
    return index;
  }
  if (nameClass != kNewClass) {
    SetError(errorText, "名前 %s は数値変数名ではありません", name);
    return 0;
  }
  const int index = FindFreeEntry(machine.numVars);
  if (index == 0) {
    SetError(errorText, "数値変数領域が足りません");
    return 0;
  }
  // The name is written only once a free entry is found, so a full table leaves the machine
  // unchanged.
  CopyBounded(machine.numVars[index].name, name);
  machine.numVars[index].value = value;
  return index;
}

int DefineStrVar(Machine& machine, const char* name, const char* text, char* errorText) {
  const char nameClass = CheckName(machine, name, ReservedNamesOf(machine), errorText);
  if (nameClass == 0) return 0;
  int index = 0;
  if (nameClass == kStrVarClass) {
    index = FindEntry(machine.strVars, name);
  } else if (nameClass != kNewClass) {
    SetError(errorText, "名前 %s は文字列変数名ではありません", name);
    return 0;
  } else {
    index = FindFreeEntry(machine.strVars);
    if (index == 0) {
      SetError(errorText, "文字列変数領域が足りません");
      return 0;
    }
    CopyBounded(machine.strVars[index].name, name);
  }
  // Both paths meet here. Text of kTextSize bytes or more is cut to fit without an error.
  CopyBounded(machine.strVars[index].value, text);
  return index;
}

// Resetting an entry also empties its name, which frees it. A reference kept from before still
// points at the same position, which a later definition may give to another variable.
void ClearNumVars(Machine& machine) {
  for (NumVar& entry : machine.numVars) entry = NumVar{};
}

}  // namespace pixmuta::vm
