#include "filter/pixel_independence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "vm/error_text.h"
#include "vm/execute_instruction.h"
#include "vm/instruction_table.h"
#include "vm/run_code.h"

namespace pixmuta::filter {
namespace {

using vm::ExecCode;
using vm::Instruction;
using vm::ValueRef;

constexpr int kNoOperandPosition = -1;

// What one instruction does to the storage, as far as the analysis needs it.
struct Effect {
  bool known = false;  // false: the codes are not independent
  StorageSet reads;
  StorageSet writes;                // on success, always
  StorageSet mayWrite;              // anything it could change
  std::array<int, 2> next{-1, -1};  // successors within the code; -1 none
  bool mayFail = true;              // may end the code here
};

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
    default: effect.known = false; break;
  }
  return effect;
}

bool IsWorkSlot(int storage) { return storage >= 0 && storage < kNumVarBase; }

// How large a value each place may hold: for the run's small variables (when no code
// writes them) 2^31, for a place written only by sums, differences, max, min and copies of
// such values and numeric constants the sum of their bounds, for any other place none
// (infinite). A sum or difference of two bounded values far below the limit of checked
// arithmetic cannot fail, nor can max or min of bounded values.
class Magnitudes {
 public:
  Magnitudes(const FilterCodes& codes, const StorageSet& small, const StorageSet& mayWrite)
      : codes_(codes) {
    // Each code's work slots are places of their own when every code writes each before
    // reading it; the compiler hands them out afresh for every expression.
    ownSlots_ = true;
    for (const ExecCode& code : codes_) ownSlots_ = ownSlots_ && SlotsWrittenBeforeRead(code);
    for (int storage = 0; storage < kStorageCount; ++storage) {
      const bool written = mayWrite.test(std::size_t(storage));
      const double start = written ? 0.0 : small.test(std::size_t(storage)) ? kSide : kNone;
      for (int c = 0; c <= kChannelCount; ++c)
        bound_[std::size_t(c * kStorageCount + storage)] = start;
    }
    // In the codes' order one pass settles straight-line code; a bound that still grows
    // after a few passes grows round a loop, and is none.
    for (int pass = 0; pass < kPlainPasses + 2; ++pass) {
      bool changed = false;
      for (int c = 0; c < kChannelCount; ++c) {
        for (const Instruction& instruction : codes_[std::size_t(c)].code) {
          if (instruction.code == 0) continue;
          const double value = Stored(c, instruction);
          for (int storage : StorageWrittenBy(instruction)) {
            if (storage < 0) continue;
            double& bound = bound_[Key(c, storage)];
            if (value <= bound) continue;
            bound = pass < kPlainPasses ? value : kNone;
            changed = true;
          }
        }
      }
      if (!changed) break;
    }
  }

  // Whether the instruction, an operation on numbers, cannot fail on its values.
  // c: the instruction's code among the three.
  bool CannotFail(int c, const Instruction& instruction) const {
    switch (instruction.code) {
      case vm::kAddCode:
      case vm::kSubCode:
      case vm::kMaxCode:
      case vm::kMinCode: return Stored(c, instruction) < kLimit;
      default: return false;
    }
  }

 private:
  static constexpr double kSide = 2147483648.0;
  static constexpr double kLimit = 1e18;  // well inside checked arithmetic's 1e19
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  static constexpr int kPlainPasses = 3;

  std::size_t Key(int c, int storage) const {
    if (ownSlots_ && IsWorkSlot(storage)) return std::size_t((c + 1) * kStorageCount + storage);
    return std::size_t(storage);
  }

  double Of(int c, ValueRef ref) const {
    const ExecCode& code = codes_[std::size_t(c)];
    if (vm::TagOf(ref) == vm::kNumConstTag) {
      const int index = vm::IndexOf(ref);
      if (index <= 0 || index >= vm::kNumConstCount) return kNone;
      const double value = std::fabs(code.numConsts[std::size_t(index)].value);
      return value <= kSide ? value : kNone;
    }
    const int storage = StorageOf(ref);
    if (storage < 0 || !IsNumericStorage(storage)) return kNone;
    return bound_[Key(c, storage)];
  }

  double Stored(int c, const Instruction& instruction) const {
    const ValueRef a = instruction.operands[0];
    const ValueRef b = instruction.operands[1];
    switch (instruction.code) {
      case vm::kInitCode: return 0.0;
      case vm::kAddCode:
      case vm::kSubCode: return Capped(Of(c, a) + Of(c, b));
      case vm::kMaxCode:
      case vm::kMinCode: {
        double largest = Of(c, a);
        for (int k = 1; k < 5 && instruction.operands[k] != 0; ++k) {
          largest = std::max(largest, Of(c, instruction.operands[k]));
        }
        return largest;
      }
      case vm::kAssignCode:
      case vm::kUnaryPlusCode:
      case vm::kNegateCode: return Of(c, b);
      case vm::kCopyNumCode: return Of(c, a);
      default: return kNone;
    }
  }

  static double Capped(double value) { return value < kLimit ? value : kNone; }

  const FilterCodes& codes_;
  bool ownSlots_ = false;
  // The variables, then each code's own work slots.
  std::array<double, (kChannelCount + 1) * kStorageCount> bound_{};
};

// channel: the code's place among the three, for magnitudes.
Effect OperationEffect(const Instruction& instruction, int channel, const Magnitudes* magnitudes) {
  Effect effect;
  const std::uint16_t code = instruction.code;
  // Anything else (rand, srand, the stacks, define, defunc, the clock, codes no table has)
  // keeps a run serial.
  const vm::InstructionRow* row = vm::FindInstruction(code);
  const bool pixelRead = row != nullptr && row->Has(vm::kReadsPixels);
  if (row == nullptr || (!row->Has(vm::kOperandsOnly) && !pixelRead)) return effect;
  effect.known = true;
  effect.next[0] = -2;
  const bool numberResult = row->resultType == 'f';
  const int written = row->writtenOperand;
  const bool alsoRead = row->Has(vm::kReadsWritten);
  bool storesRight = true;
  for (int k = 0; k < vm::kOperandCount; ++k) {
    // A pixel read hands over the operands before the first 0 only.
    if (pixelRead && instruction.operands[k] == 0) break;
    const int storage = StorageOf(instruction.operands[k]);
    if (storage < 0) continue;
    if (k == written) {
      effect.mayWrite.set(storage);
      if (IsNumericStorage(storage) == numberResult)
        effect.writes.set(storage);
      else
        storesRight = false;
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
  const bool bounded = magnitudes != nullptr && magnitudes->CannotFail(channel, instruction);
  effect.mayFail = !((row->Has(vm::kFailsOnStorageOnly) || bounded) && result >= 0 && storesRight);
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
// write. exitState receives what is written on every way out, failures included when
// failuresExit (otherwise on every way to the code's end, as in a pixel where it succeeds).
using CodeEffects = std::array<Effect, vm::kCodeCount>;

// The effect of every filled instruction of the code; false when one is not known.
bool FindEffects(const ExecCode& code, CodeEffects& effects, StorageSet& mayWrite, int channel,
                 const Magnitudes* magnitudes) {
  for (int i = 0; i < vm::kCodeCount; ++i) {
    const Instruction& instruction = code.code[i];
    if (instruction.code == 0) continue;
    effects[i] = (instruction.code & vm::kControlBit) != 0
                     ? ControlEffect(instruction)
                     : OperationEffect(instruction, channel, magnitudes);
    if (!effects[i].known) return false;
    if (effects[i].next[0] == -2) {
      // Only a filled last instruction steps past the array, which fails.
      effects[i].next[0] = i + 1 < vm::kCodeCount ? i + 1 : -1;
      if (effects[i].next[0] < 0) effects[i].mayFail = true;
    }
    mayWrite |= effects[i].mayWrite;
  }
  return true;
}

using Marks = std::array<bool, vm::kCodeCount>;

// The instructions before which the step limit may end the code: in a code that loops, any
// it has come to by a step.
Marks StepLimitStops(const ExecCode& code, const CodeEffects& effects) {
  Marks stops{};
  if (!HasLoop(code)) return stops;
  bool startIsTarget = false;
  for (const Effect& effect : effects) {
    for (int target : effect.next) startIsTarget = startIsTarget || target == 0;
  }
  for (int i = 0; i < vm::kCodeCount; ++i) stops[i] = i > 0 || startIsTarget;
  return stops;
}

// The value of the code is read at its end: whether the work slot it is read from, where
// the codes write it, is written at every end reached.
bool ValueWrittenAtEnds(const ExecCode& code, const StorageSet& written, const Marks& reached,
                        const std::array<StorageSet, vm::kCodeCount>& in) {
  if (code.code[0].code == 0) return true;
  for (int i = 1; i < vm::kCodeCount - 1; ++i) {
    if (code.code[i].code != 0) continue;
    // Only a work slot is read for the value.
    const int value = StorageOf(code.code[i - 1].result);
    if (value < 0 || value >= kNumVarBase || !written.test(value)) return true;
    for (int e = 0; e < vm::kCodeCount; ++e) {
      if (reached[e] && code.code[e].code == 0 && !in[e].test(value)) return false;
    }
    return true;
  }
  return true;
}

bool FollowCode(const ExecCode& code, const StorageSet& written, const StorageSet& start,
                bool failuresExit, StorageSet& exitState, StorageSet& mayWrite, int channel = -1,
                const Magnitudes* magnitudes = nullptr) {
  CodeEffects effects;
  if (!FindEffects(code, effects, mayWrite, channel, magnitudes)) return false;
  const Marks stepLimitStops = StepLimitStops(code, effects);

  // Written on every path to each instruction: the greatest solution, from all set.
  std::array<StorageSet, vm::kCodeCount> in;
  Marks reached{};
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
    if (failuresExit && (stepLimitStops[i] || effects[i].mayFail)) exitState &= in[i];
  }
  return ValueWrittenAtEnds(code, written, reached, in);
}

// What is known at an instruction of a row's first pixel: what is written on every path
// to it, and which numeric storage of the codes holds the same value on every path.
struct FirstPixelState {
  StorageSet written;
  StorageSet known;
  std::array<double, kStorageCount> values{};
};

double& NumberIn(vm::Machine& machine, int storage) {
  if (storage < kStrSlotBase) return machine.wf[storage - kNumSlotBase];
  return machine.numVars[storage - kNumVarBase].value;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Takes in what another path brings to the same place; true when anything changed.
bool MergeInto(FirstPixelState& state, const FirstPixelState& other) {
  const StorageSet written = state.written & other.written;
  StorageSet known = state.known & other.known;
  for (int storage = 0; storage < kStorageCount; ++storage) {
    if (known.test(storage) && !SameBits(state.values[storage], other.values[storage])) {
      known.reset(storage);
    }
  }
  const bool changed = written != state.written || known != state.known;
  state.written = written;
  state.known = known;
  return changed;
}

// Carries out instruction i on the scratch machine when every value it reads is known,
// as the run would: false when it cannot be worked out. next receives where the code goes
// on (-1: it fails there), state what it writes.
bool Evaluate(const ExecCode& code, int i, const Effect& effect, const StorageSet& writable,
              vm::Machine& scratch, FirstPixelState& state, int& next) {
  const Instruction& instruction = code.code[i];
  const bool control = (instruction.code & vm::kControlBit) != 0;
  if (!control) {
    const vm::InstructionRow* row = vm::FindInstruction(instruction.code);
    if (row == nullptr || !row->Has(vm::kOperandsOnly) || row->Has(vm::kReadsPixels)) return false;
  }
  if ((effect.reads & writable & ~state.known).any()) return false;
  for (int storage = 0; storage < kStorageCount; ++storage) {
    if (effect.reads.test(storage) && state.known.test(storage)) {
      NumberIn(scratch, storage) = state.values[storage];
    }
  }
  char errorText[vm::kErrorTextSize];
  int index = i;
  const int ok = control ? vm::ControlStep(scratch, code, index, errorText)
                         : vm::ExecuteInstruction(scratch, code, index, errorText);
  if (!ok) {
    next = -1;
    return true;
  }
  next = control ? index : effect.next[0];
  state.written |= effect.writes;
  state.known &= ~effect.mayWrite;
  for (int storage = 0; storage < kStorageCount; ++storage) {
    if (!effect.writes.test(storage) || !IsNumericStorage(storage)) continue;
    state.known.set(storage);
    state.values[storage] = NumberIn(scratch, storage);
  }
  return true;
}

// Follows one code through the first pixel of a row from state, which receives what holds
// on every way out (failures included when failuresExit); false when a read may come before
// its write. writable: the storage the codes write, with x .. b.
bool FollowFirstPixel(const ExecCode& code, const StorageSet& writable, bool failuresExit,
                      vm::Machine& scratch, FirstPixelState& state) {
  CodeEffects effects;
  StorageSet unused;
  if (!FindEffects(code, effects, unused, -1, nullptr)) return false;
  const Marks stepLimitStops = StepLimitStops(code, effects);

  std::vector<FirstPixelState> in(vm::kCodeCount);  // too large for a thread's stack
  Marks reached{};
  Marks fails{};
  in[0] = state;
  reached[0] = true;
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < vm::kCodeCount; ++i) {
      if (!reached[i] || code.code[i].code == 0) continue;
      FirstPixelState out = in[i];
      std::array<int, 2> next = effects[i].next;
      int evaluatedNext = -1;
      if (Evaluate(code, i, effects[i], writable, scratch, out, evaluatedNext)) {
        next = {evaluatedNext, -1};
        fails[i] = evaluatedNext < 0;
      } else {
        out.written |= effects[i].writes;
        out.known &= ~effects[i].mayWrite;
        fails[i] = effects[i].mayFail;
      }
      for (int target : next) {
        if (target < 0) continue;
        if (!reached[target]) {
          in[target] = out;
          reached[target] = true;
          changed = true;
        } else if (MergeInto(in[target], out)) {
          changed = true;
        }
      }
    }
  }

  bool exited = false;
  const auto exitWith = [&](const FirstPixelState& at) {
    if (!exited) {
      state = at;
      exited = true;
    } else {
      MergeInto(state, at);
    }
  };
  std::array<StorageSet, vm::kCodeCount> written;
  for (int i = 0; i < vm::kCodeCount; ++i) {
    if (!reached[i]) continue;
    written[i] = in[i].written;
    if (code.code[i].code == 0) {
      exitWith(in[i]);
      continue;
    }
    if (((effects[i].reads & writable) & ~in[i].written).any()) return false;
    if (failuresExit && (stepLimitStops[i] || fails[i])) exitWith(in[i]);
  }
  return exited && ValueWrittenAtEnds(code, writable, reached, written);
}

// The channels whose failures follow(channels) still takes as ways out, added one at a
// time: a channel joins when the codes stay independent with it and those before it.
template <typename Follow>
std::uint8_t FailureSafeChannels(const Follow& follow) {
  std::uint8_t safe = 0;
  for (int c = kRedChannel; c <= kBlueChannel; ++c) {
    const int channels = safe | (1 << c);
    if (follow(channels)) safe = static_cast<std::uint8_t>(channels);
  }
  return safe;
}

}  // namespace

bool SlotsWrittenBeforeRead(const ExecCode& code) {
  std::array<StorageSet, vm::kCodeCount> in;
  std::array<bool, vm::kCodeCount> reached{};
  in[0].reset();
  reached[0] = true;
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < vm::kCodeCount; ++i) {
      const Instruction& instruction = code.code[i];
      if (!reached[i] || instruction.code == 0) continue;
      StorageSet out = in[i];
      std::array<int, 2> next{i + 1, -1};
      if (instruction.code == vm::kIfCode) {
        next = {instruction.operands[1], instruction.operands[2]};
      } else if (instruction.code == vm::kGotoCode) {
        next = {instruction.operands[0], -1};
      } else if (instruction.code == vm::kInitCode) {
        const int storage = StorageOf(instruction.operands[0]);
        if (storage >= 0) out.set(storage);
      } else {
        const int result = StorageOf(instruction.result);
        if (result >= 0) out.set(result);
        const vm::InstructionRow* row = vm::FindInstruction(instruction.code);
        if (row != nullptr && row->writtenOperand >= 0) {
          const int assigned = StorageOf(instruction.operands[row->writtenOperand]);
          if (assigned >= 0) out.set(assigned);
        }
      }
      for (int target : next) {
        if (target < 0 || target >= vm::kCodeCount) continue;
        const StorageSet merged = reached[target] ? (in[target] & out) : out;
        if (!reached[target] || merged != in[target]) {
          in[target] = merged;
          reached[target] = true;
          changed = true;
        }
      }
    }
  }
  for (int i = 0; i < vm::kCodeCount; ++i) {
    const Instruction& instruction = code.code[i];
    if (!reached[i] || instruction.code == 0) continue;
    const vm::InstructionRow* row = vm::FindInstruction(instruction.code);
    const int assignedAt =
        row != nullptr && !row->Has(vm::kReadsWritten) ? row->writtenOperand : -1;
    const int reads = instruction.code == vm::kIfCode             ? 1
                      : (instruction.code & vm::kControlBit) != 0 ? 0
                                                                  : vm::kOperandCount;
    for (int k = 0; k < reads; ++k) {
      // An operand position left empty holds 0, which names no slot in use.
      if (k == assignedAt || instruction.operands[k] == 0) continue;
      const int storage = StorageOf(instruction.operands[k]);
      if (IsWorkSlot(storage) && !in[i].test(storage)) return false;
    }
  }
  return true;
}

std::array<int, 2> StorageWrittenBy(const Instruction& instruction) {
  std::array<int, 2> written{-1, -1};
  if (instruction.code == vm::kInitCode) {
    written[0] = StorageOf(instruction.operands[0]);
    return written;
  }
  if ((instruction.code & vm::kControlBit) != 0) return written;
  written[0] = StorageOf(instruction.result);
  const vm::InstructionRow* row = vm::FindInstruction(instruction.code);
  if (row != nullptr && row->writtenOperand >= 0) {
    written[1] = StorageOf(instruction.operands[row->writtenOperand]);
  }
  return written;
}

int StorageOf(ValueRef ref) {
  const int index = vm::IndexOf(ref);
  switch (vm::TagOf(ref)) {
    case vm::kNumSlotTag: return index < vm::kNumSlotCount ? kNumSlotBase + index : -1;
    case vm::kStrSlotTag: return index < vm::kStrSlotCount ? kStrSlotBase + index : -1;
    case vm::kNumVarTag: return index < vm::kNumVarCount ? kNumVarBase + index : -1;
    case vm::kStrVarTag: return index < vm::kStrVarCount ? kStrVarBase + index : -1;
    default: return -1;
  }
}

IndependenceAnalysis AnalyseIndependence(const FilterCodes& codes,
                                         const StorageSet& assignedPerPixel,
                                         const StorageSet& smallValues) {
  IndependenceAnalysis analysis;
  // First everything the codes may write: it is what reads must wait for.
  StorageSet mayWrite;
  for (const ExecCode& code : codes) {
    StorageSet ignoredExit;
    FollowCode(code, StorageSet{}, StorageSet{}, true, ignoredExit, mayWrite);
  }
  analysis.written = mayWrite;
  const auto magnitudes = std::make_unique<Magnitudes>(codes, smallValues, mayWrite);
  // The channels whose failures are taken as ways out, one more at a time while the codes
  // stay independent with them.
  const auto follow = [&](int failingChannels) {
    StorageSet state = assignedPerPixel;
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      StorageSet exitState;
      StorageSet unused;
      if (!FollowCode(codes[c], mayWrite | assignedPerPixel, state, (failingChannels >> c) & 1,
                      exitState, unused, c, magnitudes.get())) {
        return false;
      }
      state = exitState;
    }
    return true;
  };
  if (!follow(0)) return analysis;
  analysis.independentWhereNoneFails = true;
  analysis.failureSafeChannels = FailureSafeChannels(follow);
  analysis.independent = analysis.failureSafeChannels == kAllChannels;
  return analysis;
}

namespace {

RowAnalysis FollowRows(const FilterCodes& codes, const IndependenceAnalysis& pixels,
                       const StorageSet& assignedPerPixel, const vm::Machine& machine, int xStorage,
                       double firstX) {
  RowAnalysis analysis;
  const StorageSet writable = pixels.written | assignedPerPixel;
  // Storage no code writes holds the machine's values all through the run.
  const auto scratch = std::make_unique<vm::Machine>(machine);
  scratch->running = nullptr;
  const auto follow = [&](int failingChannels) {
    FirstPixelState first;
    first.written = assignedPerPixel;
    if (xStorage >= 0) {
      first.known.set(xStorage);
      first.values[xStorage] = firstX;
    }
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      if (!FollowFirstPixel(codes[c], writable, (failingChannels >> c) & 1, *scratch, first)) {
        return false;
      }
    }
    // Every later pixel of the row reads from before it only what the first one wrote.
    StorageSet state = assignedPerPixel | first.written;
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      StorageSet exitState;
      StorageSet unused;
      if (!FollowCode(codes[c], writable, state, (failingChannels >> c) & 1, exitState, unused)) {
        return false;
      }
      state = exitState;
    }
    return true;
  };
  if (!follow(0)) return analysis;
  analysis.independentWhereNoneFails = true;
  analysis.failureSafeChannels = FailureSafeChannels(follow);
  return analysis;
}

}  // namespace

RowAnalysis AnalyseRows(const FilterCodes& codes, const IndependenceAnalysis& pixels,
                        const StorageSet& assignedPerPixel, const vm::Machine& machine,
                        int xStorage, double firstX) {
  try {
    return FollowRows(codes, pixels, assignedPerPixel, machine, xStorage, firstX);
  } catch (const std::bad_alloc&) {
    return RowAnalysis{};  // the run stays serial
  }
}

}  // namespace pixmuta::filter
