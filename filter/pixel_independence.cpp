#include "filter/pixel_independence.h"

#include <array>

#include "lang/op_table.h"
#include "vm/error_text.h"
#include "vm/op_codes.h"

namespace pixmuta::filter {
namespace {

using vm::ExecCode;
using vm::Instruction;
using vm::ValueRef;

constexpr int kNoOperandPosition = -1;

// What one instruction does to the storage, as far as the analysis needs it.
struct Effect {
  bool known = false;             // false: the codes are not independent
  StorageSet reads;
  StorageSet writes;              // on success, always
  StorageSet mayWrite;            // anything it could change
  std::array<int, 2> next{-1, -1};  // successors within the code; -1 none
  bool mayFail = true;            // may end the code here
};

// Operations whose effect depends on their operands alone. Anything missing here (rand,
// srand, the stacks, define, defunc, the clock, codes no table has) keeps a run serial.
bool IsOperandOnly(std::uint16_t code) {
  using namespace vm;
  switch (code) {
    case kAddCode: case kUnaryPlusCode: case kStrAddCode: case kPostIncCode:
    case kPreIncCode: case kAddAssignCode: case kStrAddAssignCode: case kSubCode:
    case kNegateCode: case kStrSubCode: case kPostDecCode: case kPreDecCode:
    case kSubAssignCode: case kStrSubAssignCode: case kMulCode: case kMulAssignCode:
    case kDivCode: case kDivAssignCode: case kModCode: case kModAssignCode:
    case kPowCode: case kPowAssignCode: case kAssignCode: case kStrAssignCode:
    case kFactorialCode:
    case kGreaterCode: case kStrGreaterCode: case kGreaterEqualCode:
    case kStrGreaterEqualCode: case kLessCode: case kStrLessCode: case kLessEqualCode:
    case kStrLessEqualCode: case kEqualCode: case kStrEqualCode: case kNotCode:
    case kStrNotCode: case kNotEqualCode: case kStrNotEqualCode: case kAndAlsoCode:
    case kOrElseCode:
    case kCopyNumCode: case kCopyStrCode: case kCopyNothingCode:
    case kAbsCode: case kAcosCode: case kAsinCode: case kAtanCode: case kAtofCode:
    case kBitAndCode: case kCeilCode: case kCosCode: case kCoshCode: case kExpCode:
    case kFcvtCode: case kFcvtDigitsCode: case kFloorCode: case kGetstrCode:
    case kHypotCode: case kLogCode: case kLog2Code: case kLog10Code: case kMaxCode:
    case kMinCode: case kModFunctionCode: case kModfCode: case kBitOrCode:
    case kPowFunctionCode: case kSinCode: case kSinhCode: case kSqrtCode:
    case kStrcmpCode: case kStrlenCode: case kStrlwrCode: case kStrrevCode:
    case kStrstrCode: case kStruprCode: case kTanCode: case kTanhCode: case kBitXorCode:
      return true;
    default:
      return false;
  }
}

bool IsPixelRead(std::uint16_t code) { return code >= 30001 && code <= 30003; }

// Operations that succeed whenever their result (and the variable they assign) is
// storage of the right type.
bool NeverFails(std::uint16_t code) {
  using namespace vm;
  switch (code) {
    case kUnaryPlusCode: case kNegateCode: case kAssignCode: case kStrAssignCode:
    case kGreaterCode: case kStrGreaterCode: case kGreaterEqualCode:
    case kStrGreaterEqualCode: case kLessCode: case kStrLessCode: case kLessEqualCode:
    case kStrLessEqualCode: case kEqualCode: case kStrEqualCode: case kNotCode:
    case kStrNotCode: case kNotEqualCode: case kStrNotEqualCode: case kAndAlsoCode:
    case kOrElseCode: case kCopyNumCode: case kCopyStrCode: case kCopyNothingCode:
    case kStrcmpCode: case kStrlenCode: case kStrstrCode: case kStrlwrCode:
    case kStruprCode: case kStrrevCode:
      return true;
    default:
      return false;
  }
}

// The operand an operation stores into, and whether it reads it first.
int WrittenOperand(std::uint16_t code, bool& alsoRead) {
  using namespace vm;
  alsoRead = true;
  switch (code) {
    case kAssignCode: case kStrAssignCode:
      alsoRead = false;
      return 0;
    case kPostIncCode: case kPostDecCode: case kAddAssignCode: case kSubAssignCode:
    case kMulAssignCode: case kDivAssignCode: case kModAssignCode: case kPowAssignCode:
    case kStrAddAssignCode: case kStrSubAssignCode:
      return 0;
    case kPreIncCode: case kPreDecCode:
      return 1;
    default:
      return kNoOperandPosition;
  }
}

bool IsNumericStorage(int storage) {
  return (storage >= kNumSlotBase && storage < kStrSlotBase) ||
         (storage >= kNumVarBase && storage < kStrVarBase);
}

void Jump(std::uint16_t target, int slot, Effect& effect) {
  // A jump outside the array fails.
  if (target < vm::kCodeCount) effect.next[slot] = target;
}

Effect ControlEffect(const Instruction& instruction) {
  Effect effect;
  effect.known = true;
  switch (instruction.code) {
    case vm::kInitCode: {
      const int storage = StorageOf(instruction.operands[0]);
      if (storage < 0) break;  // clearing anything else fails
      effect.writes.set(storage);
      effect.mayWrite.set(storage);
      effect.mayFail = false;
      effect.next[0] = -2;  // the next instruction; filled in by the caller
      break;
    }
    case vm::kIfCode: {
      const int storage = StorageOf(instruction.operands[0]);
      if (storage >= 0) effect.reads.set(storage);
      Jump(instruction.operands[1], 0, effect);
      Jump(instruction.operands[2], 1, effect);
      effect.mayFail = effect.next[0] < 0 || effect.next[1] < 0;
      break;
    }
    case vm::kGotoCode:
      Jump(instruction.operands[0], 0, effect);
      effect.mayFail = effect.next[0] < 0;
      break;
    default:
      effect.known = false;
      break;
  }
  return effect;
}

Effect OperationEffect(const Instruction& instruction) {
  Effect effect;
  const std::uint16_t code = instruction.code;
  if (!IsOperandOnly(code) && !IsPixelRead(code)) return effect;
  effect.known = true;
  effect.next[0] = -2;
  char unused[vm::kErrorTextSize];
  const bool numberResult = IsPixelRead(code) || lang::ResultTypeOf(code, unused) == 'f';
  bool alsoRead = true;
  const int written = WrittenOperand(code, alsoRead);
  bool storesRight = true;
  for (int k = 0; k < vm::kOperandCount; ++k) {
    // A pixel read hands over the operands before the first 0 only.
    if (IsPixelRead(code) && instruction.operands[k] == 0) break;
    const int storage = StorageOf(instruction.operands[k]);
    if (storage < 0) continue;
    if (k == written) {
      effect.mayWrite.set(storage);
      if (IsNumericStorage(storage) == numberResult) effect.writes.set(storage);
      else storesRight = false;
      if (!alsoRead) continue;
    }
    effect.reads.set(storage);
  }
  const int result = StorageOf(instruction.result);
  if (result >= 0) {
    effect.mayWrite.set(result);
    // A value of the other type goes to a scratch place and leaves the slot as it was.
    if (IsNumericStorage(result) == numberResult) effect.writes.set(result);
  }
  if (written != kNoOperandPosition && StorageOf(instruction.operands[written]) < 0) {
    storesRight = false;
  }
  effect.mayFail = !(NeverFails(code) && result >= 0 && storesRight);
  return effect;
}

// Whether some jump of the code leads back to itself or to an earlier instruction, so
// that the step limit may end it at any instruction.
bool HasLoop(const ExecCode& code) {
  for (int i = 0; i < vm::kCodeCount; ++i) {
    const Instruction& instruction = code.code[i];
    if (instruction.code == vm::kIfCode &&
        (instruction.operands[1] <= i || instruction.operands[2] <= i)) {
      return true;
    }
    if (instruction.code == vm::kGotoCode && instruction.operands[0] <= i) return true;
  }
  return false;
}

// Follows one code from the state at its start; false when a read may come before its
// write. exitState receives what is written on every way out, failures included.
bool FollowCode(const ExecCode& code, const StorageSet& written, const StorageSet& start,
                StorageSet& exitState, StorageSet& mayWrite) {
  std::array<Effect, vm::kCodeCount> effects;
  for (int i = 0; i < vm::kCodeCount; ++i) {
    const Instruction& instruction = code.code[i];
    if (instruction.code == 0) continue;
    effects[i] = (instruction.code & vm::kControlBit) != 0 ? ControlEffect(instruction)
                                                             : OperationEffect(instruction);
    if (!effects[i].known) return false;
    if (effects[i].next[0] == -2) {
      // Only a filled last instruction steps past the array, which fails.
      effects[i].next[0] = i + 1 < vm::kCodeCount ? i + 1 : -1;
      if (effects[i].next[0] < 0) effects[i].mayFail = true;
    }
    mayWrite |= effects[i].mayWrite;
  }
  const bool loops = HasLoop(code);
  bool startIsTarget = false;
  for (const Effect& effect : effects) {
    for (int target : effect.next) startIsTarget = startIsTarget || target == 0;
  }

  // Written on every path to each instruction: the greatest solution, from all set.
  std::array<StorageSet, vm::kCodeCount> in;
  std::array<bool, vm::kCodeCount> reached{};
  for (auto& state : in) state.set();
  in[0] = start;
  reached[0] = true;
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < vm::kCodeCount; ++i) {
      if (!reached[i] || code.code[i].code == 0) continue;
      const StorageSet out = in[i] | effects[i].writes;
      for (int target : effects[i].next) {
        if (target < 0) continue;
        const StorageSet merged = reached[target] ? (in[target] & out) : out;
        if (!reached[target] || merged != in[target]) {
          in[target] = merged;
          reached[target] = true;
          changed = true;
        }
      }
    }
  }

  exitState.set();
  for (int i = 0; i < vm::kCodeCount; ++i) {
    if (!reached[i]) continue;
    if (code.code[i].code == 0) {
      exitState &= in[i];
      continue;
    }
    // Storage that a code writes must not be read before the pixel has written it.
    if (((effects[i].reads & written) & ~in[i]).any()) return false;
    // The step limit stops a looping code before any instruction it has come to by a step.
    if ((loops && (i > 0 || startIsTarget)) || effects[i].mayFail) exitState &= in[i];
  }
  // The value of the code is read at its end.
  if (code.code[0].code != 0) {
    for (int i = 1; i < vm::kCodeCount - 1; ++i) {
      if (code.code[i].code != 0) continue;
      // Only a work slot is read for the value.
      const int value = StorageOf(code.code[i - 1].result);
      if (value < 0 || value >= kNumVarBase || !written.test(value)) break;
      for (int e = 0; e < vm::kCodeCount; ++e) {
        if (reached[e] && code.code[e].code == 0 && !in[e].test(value)) {
          return false;
        }
      }
      break;
    }
  }
  return true;
}

}  // namespace

int StorageOf(ValueRef ref) {
  const int index = vm::IndexOf(ref);
  switch (vm::TagOf(ref)) {
    case vm::kNumSlotTag:
      return index < vm::kNumSlotCount ? kNumSlotBase + index : -1;
    case vm::kStrSlotTag:
      return index < vm::kStrSlotCount ? kStrSlotBase + index : -1;
    case vm::kNumVarTag:
      return index < vm::kNumVarCount ? kNumVarBase + index : -1;
    case vm::kStrVarTag:
      return index < vm::kStrVarCount ? kStrVarBase + index : -1;
    default:
      return -1;
  }
}

IndependenceAnalysis AnalyseIndependence(const FilterCodes& codes,
                                         const StorageSet& assignedPerPixel) {
  IndependenceAnalysis analysis;
  // First everything the codes may write: it is what reads must wait for.
  StorageSet mayWrite;
  for (const ExecCode& code : codes) {
    StorageSet ignoredExit;
    FollowCode(code, StorageSet{}, StorageSet{}, ignoredExit, mayWrite);
  }
  analysis.written = mayWrite;
  StorageSet state = assignedPerPixel;
  for (const ExecCode& code : codes) {
    StorageSet exitState;
    StorageSet unused;
    if (!FollowCode(code, mayWrite | assignedPerPixel, state, exitState, unused)) return analysis;
    state = exitState;
  }
  analysis.independent = true;
  return analysis;
}

}  // namespace pixmuta::filter
