// The keyword constructs for, while, if and let: their arguments are generated one by
// one and joined by control instructions (#init, #if, #goto) and a final copy.

#include "lang/code_generation.h"
#include "lang/instruction_emit.h"
#include "lang/op_table.h"
#include "vm/code_end.h"
#include "vm/error_text.h"
#include "vm/op_codes.h"

namespace pixmuta::lang {

namespace {

struct FormContext {
  const ArgumentList& args;
  WorkSlotMap& slots;
  vm::ExecCode& code;
  char* errorText;
  ErrorPlace& place;
};

int GenerateArgument(FormContext& form, int i) {
  TokenSeq piece;
  CopyArgument(form.args, i, piece);
  return GenerateCode(piece, form.slots, form.code, form.errorText, form.place);
}

// Generates argument i and gives the value it leaves (its last instruction's result).
int GenerateArgument(FormContext& form, int i, vm::ValueRef& value) {
  return GenerateArgument(form, i) && vm::FindCodeEnd(form.code, value, form.errorText);
}

int NextFree(FormContext& form, int& index) {
  index = FindFreeInstruction(form.code, form.errorText);
  return index >= 0;
}

int Emit(FormContext& form, std::uint16_t opCode, vm::ValueRef op0, vm::ValueRef op1 = 0,
         vm::ValueRef op2 = 0) {
  return EmitInstruction(opCode, op0, op1, op2, form.slots, form.code, form.errorText);
}

// The copy of the construct's value into a slot of its own.
int EmitCopy(FormContext& form, vm::ValueRef value) {
  return Emit(form, vm::IsStringRef(value) ? vm::kCopyStrCode : vm::kCopyNumCode, value);
}

vm::Instruction& At(FormContext& form, int index) { return form.code.code[index]; }

int WrongCount(FormContext& form, const char* keyword) {
  vm::SetError(form.errorText, "関数 %s の引数の数が異なります", keyword);
  return 0;
}

// for(init, condition, step, body): the body is generated before the step.
int CompileFor(FormContext& form) {
  if (form.args.count != 4) return WrongCount(form, "for");
  int init, conditionStart, test, after;
  vm::ValueRef condition, body;
  if (!NextFree(form, init) || !Emit(form, vm::kInitCode, 0)) return 0;
  if (!GenerateArgument(form, 0)) return 0;
  if (!NextFree(form, conditionStart) || !GenerateArgument(form, 1, condition)) return 0;
  if (!NextFree(form, test)) return 0;
  if (!Emit(form, vm::kIfCode, condition, static_cast<vm::ValueRef>(test + 1), 0)) return 0;
  if (!GenerateArgument(form, 3, body)) return 0;
  At(form, init).operands[0] = body;
  if (!GenerateArgument(form, 2)) return 0;
  if (!Emit(form, vm::kGotoCode, static_cast<vm::ValueRef>(conditionStart))) return 0;
  if (!NextFree(form, after)) return 0;
  At(form, test).operands[2] = static_cast<vm::ValueRef>(after);
  return EmitCopy(form, body);
}

// while(condition, body).
int CompileWhile(FormContext& form) {
  if (form.args.count != 2) return WrongCount(form, "while");
  int init, conditionStart, test, after;
  vm::ValueRef condition, body;
  if (!NextFree(form, init) || !Emit(form, vm::kInitCode, 0)) return 0;
  if (!NextFree(form, conditionStart) || !GenerateArgument(form, 0, condition)) return 0;
  if (!NextFree(form, test)) return 0;
  if (!Emit(form, vm::kIfCode, condition, static_cast<vm::ValueRef>(test + 1), 0)) return 0;
  if (!GenerateArgument(form, 1, body)) return 0;
  At(form, init).operands[0] = body;
  if (!Emit(form, vm::kGotoCode, static_cast<vm::ValueRef>(conditionStart))) return 0;
  if (!NextFree(form, after)) return 0;
  At(form, test).operands[2] = static_cast<vm::ValueRef>(after);
  return EmitCopy(form, body);
}

// if(condition, then, else): the else code delivers its value into the then slot.
int CompileIf(FormContext& form) {
  if (form.args.count != 3) return WrongCount(form, "if");
  int test, jumpOverElse, after;
  vm::ValueRef condition, thenValue, elseValue;
  if (!GenerateArgument(form, 0, condition)) return 0;
  if (!NextFree(form, test)) return 0;
  if (!Emit(form, vm::kIfCode, condition, static_cast<vm::ValueRef>(test + 1), 0)) return 0;
  if (!GenerateArgument(form, 1, thenValue)) return 0;
  if (!NextFree(form, jumpOverElse) || !Emit(form, vm::kGotoCode, 0)) return 0;
  At(form, test).operands[2] = static_cast<vm::ValueRef>(jumpOverElse + 1);
  if (!GenerateArgument(form, 2, elseValue)) return 0;
  if (vm::IsStringRef(thenValue) != vm::IsStringRef(elseValue)) {
    vm::SetError(form.errorText, "ifの２式のデータタイプが異なります");
    return 0;
  }
  if (!NextFree(form, after)) return 0;
  At(form, after - 1).result = thenValue;
  At(form, jumpOverElse).operands[0] = static_cast<vm::ValueRef>(after);
  return EmitCopy(form, thenValue);
}

// let(a, b, ...): the arguments one after another; the value is the last one's.
int CompileLet(FormContext& form) {
  for (int i = 0; i < form.args.count; ++i) {
    if (!GenerateArgument(form, i)) return 0;
  }
  return 1;
}

}  // namespace

int CompileControlForm(std::uint16_t keyword, const ArgumentList& args, WorkSlotMap& slots,
                       vm::ExecCode& code, char* errorText, ErrorPlace& place) {
  FormContext form{args, slots, code, errorText, place};
  switch (keyword) {
    case kForKeyword: return CompileFor(form);
    case kWhileKeyword: return CompileWhile(form);
    case kIfKeyword: return CompileIf(form);
    case kLetKeyword: return CompileLet(form);
    default: return 1;
  }
}

}  // namespace pixmuta::lang
