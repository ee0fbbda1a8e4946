/*
 * Fills chosen places of an ExecCode and hands back the references that tie them together. A test
 * first stores constants, then passes their references, or those of slots and variables, to
 * SetInstruction.
 */
#pragma once
// Building ExecCodes by hand for tests of the machine, without the compiler.

#include <cstring>
#include <initializer_list>

#include "vm/exec_code.h"
#include "vm/value_ref.h"

namespace pixmuta::vm::test {

inline ValueRef NumConstRef(ExecCode& code, int index, double value) {
  code.numConsts[index].used = kUsedFlag;
  code.numConsts[index].value = value;
  return MakeRef(kNumConstTag, index);
}

inline ValueRef StrConstRef(ExecCode& code, int index, const char* text) {
  code.strConsts[index].used = kUsedFlag;
  // strncpy pads a shorter text with zeros up to kMaxText bytes, so nothing of an earlier text at
  // this index remains in them.
  std::strncpy(code.strConsts[index].text, text, kMaxText);
  return MakeRef(kStrConstTag, index);
}

inline void SetInstruction(ExecCode& code, int index, std::uint16_t op,
                           std::initializer_list<ValueRef> operands, ValueRef result) {
  Instruction& instruction = code.code[index];
  // The reset clears operands left by an earlier instruction; those not listed keep their default.
  instruction = Instruction{};
  instruction.code = op;
  int i = 0;
  for (ValueRef ref : operands) instruction.operands[i++] = ref;
  instruction.result = result;
}

constexpr ValueRef Wf(int index) { return MakeRef(kNumSlotTag, index); }
constexpr ValueRef Ws(int index) { return MakeRef(kStrSlotTag, index); }
constexpr ValueRef NumVarRef(int index) { return MakeRef(kNumVarTag, index); }
constexpr ValueRef StrVarRef(int index) { return MakeRef(kStrVarTag, index); }

}  // namespace pixmuta::vm::test
