/*
 * Runs one built-in instruction of an ExecCode. ExecuteInstruction resolves the result slot,
 * bundles it with the machine, code and instruction into an Operation, and Dispatch selects the
 * built-in by instruction code. The built-in writes straight through the number or text pointer it
 * is given, so no value is copied back afterwards. The index moves on only after success, which
 * leaves it at the failing instruction otherwise.
 */
#include "vm/execute_instruction.h"

#include "vm/builtins.h"
#include "vm/error_text.h"
#include "vm/op_codes.h"
#include "vm/value_access.h"

namespace pixmuta::vm {

namespace {

// Related codes share one built-in and differ in the extra argument: an operator character, a
// Comparison, a MathKind or a flag. The built-in's return value is passed on unchanged.
int Dispatch(const Operation& op) {
  using C = Comparison;
  using M = MathKind;
  switch (op.instruction.code) {
    case kAddCode: return Arith(op, '+');
    case kUnaryPlusCode: return UnaryPlus(op);
    // Number and string forms have codes of their own, so the types are settled by the code and no
    // operand is inspected here.
    case kStrAddCode: return StringArithOp(op, '+');
    case kPostIncCode: return PostStep(op, '+');
    case kPreIncCode: return PreStep(op, '+');
    case kAddAssignCode: return ArithAssign(op, '+');
    case kStrAddAssignCode: return StringArithAssign(op, '+');
    case kSubCode: return Arith(op, '-');
    case kNegateCode: return Negate(op);
    case kStrSubCode: return StringArithOp(op, '-');
    case kPostDecCode: return PostStep(op, '-');
    case kPreDecCode: return PreStep(op, '-');
    case kSubAssignCode: return ArithAssign(op, '-');
    case kStrSubAssignCode: return StringArithAssign(op, '-');
    case kMulCode: return Arith(op, '*');
    case kMulAssignCode: return ArithAssign(op, '*');
    case kDivCode: return Arith(op, '/');
    case kDivAssignCode: return ArithAssign(op, '/');
    case kModCode: return Arith(op, '%');
    case kModAssignCode: return ArithAssign(op, '%');
    // The function form takes the same path as the % operator, so both have the same results and
    // the same errors.
    case kModFunctionCode: return Arith(op, '%');
    case kPowCode: return Arith(op, '^');
    case kPowAssignCode: return ArithAssign(op, '^');
    // As with modulo, the function and the ^ operator share one routine and its range checks.
    case kPowFunctionCode: return Arith(op, '^');
    case kAssignCode: return Assign(op);
    case kStrAssignCode: return StringAssign(op);
    case kFactorialCode: return Factorial(op);

    case kGreaterCode: return CompareNumbers(op, C::kGreater);
    case kGreaterEqualCode: return CompareNumbers(op, C::kGreaterEqual);
    case kLessCode: return CompareNumbers(op, C::kLess);
    case kLessEqualCode: return CompareNumbers(op, C::kLessEqual);
    case kEqualCode: return CompareNumbers(op, C::kEqual);
    case kNotEqualCode: return CompareNumbers(op, C::kNotEqual);
    case kStrGreaterCode: return CompareStrings(op, C::kGreater);
    case kStrGreaterEqualCode: return CompareStrings(op, C::kGreaterEqual);
    case kStrLessCode: return CompareStrings(op, C::kLess);
    case kStrLessEqualCode: return CompareStrings(op, C::kLessEqual);
    case kStrEqualCode: return CompareStrings(op, C::kEqual);
    case kStrNotEqualCode: return CompareStrings(op, C::kNotEqual);
    case kNotCode: return Not(op);
    case kStrNotCode: return StrNot(op);
    // These cannot skip instructions: whatever they give, execution goes on at the next index.
    // Jumps belong to ControlStep.
    case kAndAlsoCode: return AndAlso(op);
    case kOrElseCode: return OrElse(op);

    case kCopyNumCode: return CopyNumber(op);
    case kCopyStrCode: return CopyString(op);
    case kCopyNothingCode: return CopyNothing(op);

    case kBitAndCode: return Bitwise(op, '&');
    case kBitOrCode: return Bitwise(op, '|');
    case kBitXorCode: return Bitwise(op, '^');

    case kAbsCode: return MathFunction(op, M::kAbs);
    case kAcosCode: return MathFunction(op, M::kAcos);
    case kAsinCode: return MathFunction(op, M::kAsin);
    case kAtanCode: return MathFunction(op, M::kAtan);
    case kCeilCode: return MathFunction(op, M::kCeil);
    case kFloorCode: return MathFunction(op, M::kFloor);
    case kCosCode: return MathFunction(op, M::kCos);
    case kSinCode: return MathFunction(op, M::kSin);
    case kTanCode: return MathFunction(op, M::kTan);
    case kCoshCode: return MathFunction(op, M::kCosh);
    case kSinhCode: return MathFunction(op, M::kSinh);
    case kTanhCode: return MathFunction(op, M::kTanh);
    case kExpCode: return MathFunction(op, M::kExp);
    case kLogCode: return MathFunction(op, M::kLog);
    case kLog2Code: return MathFunction(op, M::kLog2);
    case kLog10Code: return MathFunction(op, M::kLog10);
    case kSqrtCode: return MathFunction(op, M::kSqrt);
    case kModfCode: return MathFunction(op, M::kModf);
    case kHypotCode: return Hypot(op);
    // The flag asks for the largest operand when true and the smallest when false.
    case kMaxCode: return Extreme(op, true);
    case kMinCode: return Extreme(op, false);
    case kRandCode: return Rand(op);
    case kSrandCode: return Srand(op);

    case kStrcmpCode: return Strcmp(op);
    case kStrlenCode: return Strlen(op);
    case kStrstrCode: return Strstr(op);
    case kStrlwrCode: return ChangeCase(op, false);
    case kStruprCode: return ChangeCase(op, true);
    case kStrrevCode: return Strrev(op);
    case kAtofCode: return Atof(op);
    case kFcvtCode: return Fcvt(op);
    case kFcvtDigitsCode: return FcvtDigits(op);
    case kGetstrCode: return Getstr(op);

    case kGetdateCode: return Getdate(op);
    case kGettimeCode: return Gettime(op);
    case kGetwdayCode: return Getwday(op);

    case kPushNumCode: return PushNumber(op);
    case kPushStrCode: return PushString(op);
    case kFpopCode: return Fpop(op);
    case kSpopCode: return Spop(op);
    case kPopNumVarCode: return PopNumberInto(op);
    case kPopStrVarCode: return PopStringInto(op);

    // These three change the machine's definitions as a side effect; the value they give on
    // success is the number 1.
    case kDefineNumCode: return DefineNumber(op);
    case kDefineStrCode: return DefineString(op);
    case kDefuncCode: return Defunc(op);

    // Codes without a case end here, among them the empty code 0 and control codes such as
    // kGotoCode, which must go to ControlStep instead.
    default: return FailUnsupported(op.errorText);
  }
}

}  // namespace

int ExecuteInstruction(Machine& machine, const ExecCode& code, int& index, char* errorText) {
  // Checked before the array is touched; 0 to 100 are accepted.
  if (index < 0 || index >= kCodeCount) return FailUnsupported(errorText);
  const Instruction& instruction = code.code[index];
  const Slot result = SlotAddress(machine, instruction.result);
  // A result ref that names no slot is refused before dispatch, so a built-in with side effects,
  // such as a push or a definition, has not yet changed anything.
  if (result.number == nullptr && result.text == nullptr) return FailUnsupported(errorText);

  // Stand in for the pointer the result slot lacks, so built-ins can write through either one
  // without a null test. If getdate is given a numeric slot, its text lands in scratchText and is
  // dropped, and the slot keeps its old number.
  double scratchNumber = 0.0;
  char scratchText[kTextSize];
  scratchText[0] = '\0';
  // Holds pointers into this call's locals, so it must not be kept after the return.
  const Operation op{machine,
                     code,
                     instruction,
                     result.number != nullptr ? result.number : &scratchNumber,
                     result.text != nullptr ? result.text : scratchText,
                     errorText};
  if (!Dispatch(op)) return 0;
  // After index 100 this gives 101, which the range check refuses on the next call.
  ++index;
  return 1;
}

}  // namespace pixmuta::vm
