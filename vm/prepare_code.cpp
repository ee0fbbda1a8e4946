// Choosing each instruction's handler and resolving its operands, once per code.

#include "vm/assertion.h"
#include "vm/code_end.h"
#include "vm/error_text.h"
#include "vm/instruction_table.h"
#include "vm/math_value.h"
#include "vm/op_codes.h"
#include "vm/prepared_code.h"
#include "vm/reader_rows.h"
#include "vm/value_access.h"

namespace pixmuta::vm {

namespace {

// What an operand that names no numeric storage reads as.
const double kZero = 0.0;

// Never gives null, so the fast handlers can read through a and b without a test. An operand that
// is absent or not numeric reads as 0.
const double* Operand(const Machine& machine, const ExecCode& code, ValueRef ref) {
  const double* value = NumAddress(machine, ref, code);
  return value != nullptr ? value : &kZero;
}

void PrepareControl(Machine& machine, const ExecCode& code, const Instruction& in,
                    PreparedStep& step) {
  step.kind = StepKind::kControl;
  switch (in.code) {
    case kGotoCode:
      if (in.operands[0] < kCodeCount) {
        step.kind = StepKind::kGoto;
        step.target[0] = static_cast<std::uint8_t>(in.operands[0]);
      }
      break;
    case kIfCode:
      if (IsNumericRef(in.operands[0]) && in.operands[1] < kCodeCount &&
          in.operands[2] < kCodeCount) {
        step.kind = StepKind::kIfNumber;
        step.a = Operand(machine, code, in.operands[0]);
        step.target[0] = static_cast<std::uint8_t>(in.operands[1]);
        step.target[1] = static_cast<std::uint8_t>(in.operands[2]);
      }
      break;
    case kInitCode: {
      const Slot slot = SlotAddress(machine, in.operands[0]);
      if (IsNumericRef(in.operands[0]) && slot.number != nullptr) {
        step.kind = StepKind::kInitNumber;
        step.var = slot.number;
      }
      break;
    }
    default: break;
  }
}

void PreparePixel(Machine& machine, const ExecCode& code, const Instruction& in,
                  PreparedStep& step) {
  step.kind = StepKind::kPixel;
  const Slot result = SlotAddress(machine, in.result);
  if (result.number == nullptr) return;
  int count = 0;
  while (count < kOperandCount && in.operands[count] != 0) {
    if (IsStringRef(in.operands[count])) return;
    ++count;
  }
  const int channel = PixelChannelByte(in.code);
  if (count == 3 && channel >= 0) {
    step.kind = StepKind::kImageRead;
    step.channel = static_cast<std::uint8_t>(channel);
    step.a = Operand(machine, code, in.operands[0]);
    step.b = Operand(machine, code, in.operands[1]);
    step.c = Operand(machine, code, in.operands[2]);
    step.out = result.number;
    PIXMUTA_ASSERT(step.a != nullptr && step.b != nullptr && step.c != nullptr);
    return;
  }
  const bool size = in.code == kImageWidthCode || in.code == kImageHeightCode;
  if (count == 1 && size) {
    step.kind = StepKind::kImageSize;
    step.channel = in.code == kImageWidthCode ? 0 : 1;
    step.a = Operand(machine, code, in.operands[0]);
    step.out = result.number;
    PIXMUTA_ASSERT(step.a != nullptr);
    return;
  }
  if (count > 2) return;
  step.kind = count == 2 && channel >= 0 ? StepKind::kPixelRead : StepKind::kPixelNumbers;
  if (step.kind == StepKind::kPixelRead) step.channel = static_cast<std::uint8_t>(channel);
  step.argCount = static_cast<std::uint8_t>(count);
  step.a = Operand(machine, code, in.operands[0]);
  step.b = Operand(machine, code, in.operands[1]);
  step.out = result.number;
  PIXMUTA_ASSERT(step.a != nullptr && step.b != nullptr && step.out != nullptr);
}

void PrepareOperation(Machine& machine, const ExecCode& code, const Instruction& in,
                      PreparedStep& step) {
  step.kind = StepKind::kInstruction;
  // The reference writes a result of the other type to a scratch place; leave that to it.
  const Slot result = SlotAddress(machine, in.result);
  if (result.number == nullptr) return;
  const InstructionRow* row = FindInstruction(in.code);
  const StepKind kind = row != nullptr ? row->fastKind : StepKind::kInstruction;
  if (kind == StepKind::kInstruction) return;
  if (row->writtenOperand >= 0) {
    // It changes the numeric variable of that operand.
    double* var = SlotAddress(machine, in.operands[row->writtenOperand]).number;
    if (var == nullptr) return;
    step.var = var;
  } else if (kind == StepKind::kMax || kind == StepKind::kMin) {
    // Two values; any other count goes through the reference.
    if (in.operands[1] == 0 || in.operands[2] != 0) return;
  } else if (kind == StepKind::kMath) {
    MathKind math = MathKind::kAbs;
    if (!FindMathKind(in.code, math)) return;
    step.math = static_cast<std::uint8_t>(math);
  }
  step.kind = kind;
  step.a = Operand(machine, code, in.operands[0]);
  step.b = Operand(machine, code, in.operands[1]);
  step.out = result.number;
  // What the fast handlers read and write without a look.
  PIXMUTA_ASSERT(step.a != nullptr && step.b != nullptr && step.out != nullptr);
  PIXMUTA_ASSERT(row->writtenOperand < 0 || step.var != nullptr);
}

}  // namespace

void PrepareCode(Machine& machine, const ExecCode& code, PreparedCode& prepared) {
  prepared.machine = &machine;
  prepared.code = &code;
  for (int i = 0; i < kCodeCount; ++i) {
    const Instruction& in = code.code[i];
    PreparedStep& step = prepared.steps[i];
    // Clears what an earlier preparation left, since the functions below set only the fields their
    // kind needs.
    step = PreparedStep{};
    step.index = static_cast<std::uint16_t>(i);
    // The control bit is tested before the range of pixel codes, so a control code is never taken
    // for a pixel operation, however large its number.
    if (in.code == 0) {
      step.kind = StepKind::kEnd;
    } else if ((in.code & kControlBit) != 0) {
      PrepareControl(machine, code, in, step);
    } else if (in.code >= kFirstPixelCode) {
      PreparePixel(machine, code, in, step);
    } else {
      PrepareOperation(machine, code, in, step);
    }
  }
  // One step beyond the last instruction, so that going on from a full code meets a kind of its
  // own rather than the end of the array. Shaped's walk also stops there.
  prepared.steps[kCodeCount] = PreparedStep{};
  prepared.steps[kCodeCount].kind = StepKind::kPastEnd;
  prepared.steps[kCodeCount].index = kCodeCount;
  char ignored[kErrorTextSize];
  prepared.endValue = 0;
  // Only whether an end exists and which value it gives are kept; the message is dropped.
  prepared.hasEnd = FindCodeEnd(code, prepared.endValue, ignored);
  prepared.endNumber = nullptr;
  if (prepared.hasEnd && TagOf(prepared.endValue) == kNumSlotTag &&
      IndexOf(prepared.endValue) < kNumSlotCount) {
    // Points into the machine's own slots, so it shows the value as it is after each run. It stays
    // null for a string or an index out of range.
    prepared.endNumber = &machine.wf[IndexOf(prepared.endValue)];
  }
  const StepKind first = prepared.steps[0].kind;
  // The kinds are those that RunPreparedNumber does in place. The last test matters because that
  // function returns *out: if the code's value were another slot, it would give the wrong number.
  prepared.singleStep =
      (first == StepKind::kCopy || first == StepKind::kAdd || first == StepKind::kSub ||
       first == StepKind::kMul || first == StepKind::kDiv) &&
      prepared.steps[1].kind == StepKind::kEnd && prepared.endNumber != nullptr &&
      prepared.endNumber == prepared.steps[0].out;
}

}  // namespace pixmuta::vm
