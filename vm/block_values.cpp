// Taking repeated work out of a block's lane steps, once per run. Each lane is followed by
// the value the steps as made would have in it (a number for each distinct value: a load,
// an input, or an operation on two such values); a step whose value some lane already
// holds is not kept, and the steps after it read that lane instead. So x-1 worked out again
// for another read, in the same channel or the next, and the copies an assignment makes,
// cost nothing. Before a kept step overwrites a lane whose value is still wanted and held
// nowhere else, the value is copied into a lane that wants it.

#include "vm/block_values.h"

#include <cstdint>
#include <cstring>

namespace pixmuta::vm {
namespace {

constexpr int kNone = -1;
constexpr int kMostCopiesInARow = 8;  // a longer chain of copies makes the numbering give up

std::uint64_t Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Loads that share another's number: lanes[i] joined into[i]; the loads left are loads.
struct BlockMerges {
  int count = 0;
  std::uint8_t lanes[kBlockLanes] = {};
  std::uint8_t into[kBlockLanes] = {};
  int loadCount = 0;
  std::uint8_t loads[kBlockLanes] = {};
};

struct Expression {
  LaneOp op;
  int channel;
  int math;
  int a;
  int b;
  int condition;
  int value;
};

class Numbering {
 public:
  explicit Numbering(BlockCode& block) : block_(block) {}

  bool Run(BlockMerges& merges) {
    NumberStart(merges);
    for (int s = 0; s < block_.stepCount && !failed_; ++s) Take(block_.steps[s]);
    if (failed_) return false;
    for (int i = 0; i < block_.storeCount; ++i) {
      storeFrom_[i] = Holder(logical_[block_.stores[i]]);
    }
    for (int c = 0; c < kBlockCodes; ++c) results_[c] = Holder(logical_[block_.results[c]]);
    return true;
  }

  void Apply(int codeCount) {
    std::memcpy(block_.steps, kept_, sizeof(LaneStep) * std::size_t(keptCount_));
    block_.stepCount = keptCount_;
    for (int i = 0; i < block_.storeCount; ++i) {
      block_.storeFrom[i] = static_cast<std::uint8_t>(storeFrom_[i]);
    }
    for (int c = 0; c < codeCount; ++c) block_.results[c] = static_cast<std::uint8_t>(results_[c]);
  }

 private:
  // Every lane starts with a value of its own, but loads of the same number share one: the
  // literal 1 of each channel's x-1 is then one value. A load that shares is no longer
  // loaded; RunBlock checks that its place still holds the number of the load it joined.
  void NumberStart(BlockMerges& merges) {
    for (int lane = 0; lane < block_.laneCount; ++lane) {
      logical_[lane] = held_[lane] = valueCount_++;
    }
    merges.count = 0;
    int kept = 0;
    for (int i = 0; i < block_.loadCount; ++i) {
      const int lane = block_.loads[i];
      const std::uint64_t bits = Bits(*block_.place[lane]);
      int same = kNone;
      for (int j = 0; j < kept && same == kNone; ++j) {
        if (Bits(*block_.place[merges.loads[j]]) == bits) same = merges.loads[j];
      }
      if (same == kNone) {
        merges.loads[kept++] = static_cast<std::uint8_t>(lane);
        continue;
      }
      logical_[lane] = logical_[same];
      merges.lanes[merges.count] = static_cast<std::uint8_t>(lane);
      merges.into[merges.count++] = static_cast<std::uint8_t>(same);
    }
    merges.loadCount = kept;
  }

  int Holder(int value) const {
    for (int lane = 0; lane < block_.laneCount; ++lane) {
      if (held_[lane] == value) return lane;
    }
    return kNone;
  }

  // The lane to read value from, preferring the lane the step named.
  int Source(int lane, int value) const {
    if (value == kNone) return lane;
    return held_[lane] == value ? lane : Holder(value);
  }

  int Find(const LaneStep& st, int a, int b, int condition) const {
    for (int i = 0; i < expressionCount_; ++i) {
      const Expression& e = expressions_[i];
      if (e.op == st.op && e.channel == st.channel && e.math == st.math && e.a == a && e.b == b &&
          e.condition == condition)
        return e.value;
    }
    return kNone;
  }

  void Keep(const LaneStep& step) {
    if (keptCount_ >= kBlockSteps) {
      failed_ = true;
      return;
    }
    kept_[keptCount_++] = step;
  }

  // Whether value is wanted by a lane other than skip, or (when lane is not the one the
  // step writes, which it may read as it writes) by the step about to run.
  bool Wanted(int value, int skip, bool byStep) const {
    if (byStep && (value == wantedA_ || value == wantedB_ || value == wantedCondition_)) {
      return true;
    }
    for (int lane = 0; lane < block_.laneCount; ++lane) {
      if (lane != skip && logical_[lane] == value) return true;
    }
    return false;
  }

  // Before lane is overwritten: its value, when wanted and held nowhere else, is copied into
  // a lane that wants it (after that lane's own value is seen to in the same way).
  void Preserve(int lane, int overwritten, int depth) {
    const int value = held_[lane];
    if (!Wanted(value, overwritten, depth > 0)) return;
    for (int other = 0; other < block_.laneCount; ++other) {
      if (other != lane && held_[other] == value) return;
    }
    int target = kNone;
    for (int other = 0; other < block_.laneCount && target == kNone; ++other) {
      if (other != lane && other != overwritten && logical_[other] == value) target = other;
    }
    if (target == kNone || depth >= kMostCopiesInARow) {
      failed_ = true;  // wanted only by the step itself, or too long a chain
      return;
    }
    Preserve(target, overwritten, depth + 1);
    if (failed_) return;
    LaneStep copy;
    copy.op = LaneOp::kCopy;
    copy.a = static_cast<std::uint8_t>(lane);
    copy.out = static_cast<std::uint8_t>(target);
    Keep(copy);
    held_[target] = value;
  }

  void Take(const LaneStep& st) {
    const int a = ReadsFirstLane(st.op) ? logical_[st.a] : kNone;
    const int b = ReadsSecondLane(st.op) ? logical_[st.b] : kNone;
    const int condition = ReadsConditionLane(st.op) ? logical_[st.condition] : kNone;
    int value = st.op == LaneOp::kCopy ? a : Find(st, a, b, condition);
    if (value != kNone && Holder(value) != kNone) {
      logical_[st.out] = value;
      return;
    }
    if (value == kNone) {
      value = valueCount_++;
      if (expressionCount_ >= kBlockSteps) {
        failed_ = true;
        return;
      }
      expressions_[expressionCount_++] =
          Expression{st.op, st.channel, st.math, a, b, condition, value};
    }
    wantedA_ = a;
    wantedB_ = b;
    wantedCondition_ = condition;
    Preserve(st.out, st.out, 0);
    wantedA_ = wantedB_ = wantedCondition_ = kNone;
    if (failed_) return;
    LaneStep step = st;
    step.a = static_cast<std::uint8_t>(Source(st.a, a));
    step.b = static_cast<std::uint8_t>(Source(st.b, b));
    step.condition = static_cast<std::uint8_t>(Source(st.condition, condition));
    Keep(step);
    held_[st.out] = logical_[st.out] = value;
  }

  BlockCode& block_;
  bool failed_ = false;
  int valueCount_ = 0;
  int logical_[kBlockLanes] = {};  // the value the steps as made have in each lane by now
  int held_[kBlockLanes] = {};     // the value each lane holds in the steps kept
  int wantedA_ = kNone;
  int wantedB_ = kNone;
  int wantedCondition_ = kNone;
  int expressionCount_ = 0;
  Expression expressions_[kBlockSteps] = {};
  int keptCount_ = 0;
  LaneStep kept_[kBlockSteps];
  int storeFrom_[kBlockLanes] = {};
  int results_[kBlockCodes] = {};
};

}  // namespace

// A loop step's lanes are those of its own steps.
bool ReadsFirstLane(LaneOp op) { return op != LaneOp::kZero && op != LaneOp::kLoop; }

// The operations of fast_operations.def: a unary one or a function reads only its first.
// clang-format off
#define PIXMUTA_FAST_UNARY(name, operand) case LaneOp::k##name: return false;
#define PIXMUTA_FAST_BINARY(name) case LaneOp::k##name: return true;
// clang-format on
#define PIXMUTA_FAST_COMPARISON(name, op) PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name) PIXMUTA_FAST_UNARY(name, a)
bool ReadsSecondLane(LaneOp op) {
  switch (op) {
    case LaneOp::kZero:
    case LaneOp::kImageSize:
    case LaneOp::kLoop: return false;
    case LaneOp::kRead:
    case LaneOp::kReadImage:
    case LaneOp::kSelect:
    case LaneOp::kCarry: return true;
#include "vm/fast_operations.def"
  }
  return false;
}

void TakeOutRunValues(BlockCode& block) {
  block.runStepCount = 0;
  block.runLaneCount = 0;
  // The steps of a loop run again and again over lanes they share with the others.
  if (block.loopCount > 0) return;
  int writes[kBlockLanes] = {};
  for (int s = 0; s < block.stepCount; ++s) ++writes[block.steps[s].out];
  for (int i = 0; i < block.inputCount; ++i) ++writes[block.inputs[i]];
  bool fixed[kBlockLanes] = {};
  for (int i = 0; i < block.loadCount; ++i) fixed[block.loads[i]] = true;
  for (int i = 0; i < block.constantCount; ++i) {
    const int lane = block.constantLanes[i];
    fixed[lane] = writes[lane] == 0;
  }
  // A value taken out goes to a lane of its own, which the steps after it read in place of
  // the lane it was written to, until a step kept writes that lane again.
  int moved[kBlockLanes];
  for (int lane = 0; lane < kBlockLanes; ++lane) moved[lane] = lane;
  int kept = 0;
  for (int s = 0; s < block.stepCount; ++s) {
    LaneStep st = block.steps[s];
    if (ReadsFirstLane(st.op)) st.a = static_cast<std::uint8_t>(moved[st.a]);
    if (ReadsSecondLane(st.op)) st.b = static_cast<std::uint8_t>(moved[st.b]);
    if (ReadsConditionLane(st.op)) st.condition = static_cast<std::uint8_t>(moved[st.condition]);
    const bool own = st.op != LaneOp::kRead && st.op != LaneOp::kReadImage &&
                     st.op != LaneOp::kImageSize && st.op != LaneOp::kLoop;
    const bool operandsFixed = (!ReadsFirstLane(st.op) || fixed[st.a]) &&
                               (!ReadsSecondLane(st.op) || fixed[st.b]) &&
                               (!ReadsConditionLane(st.op) || fixed[st.condition]);
    if (own && operandsFixed && block.laneCount < kBlockLanes) {
      const int lane = block.laneCount++;
      block.place[lane] = nullptr;
      block.storePlace[lane] = nullptr;
      fixed[lane] = true;
      moved[st.out] = lane;
      st.out = static_cast<std::uint8_t>(lane);
      block.runSteps[block.runStepCount++] = st;
      block.runLanes[block.runLaneCount++] = static_cast<std::uint8_t>(lane);
      continue;
    }
    moved[st.out] = st.out;
    block.steps[kept++] = st;
  }
  block.stepCount = kept;
  for (int i = 0; i < block.storeCount; ++i) {
    block.storeFrom[i] = static_cast<std::uint8_t>(moved[block.storeFrom[i]]);
  }
  for (int c = 0; c < kBlockCodes; ++c) {
    block.results[c] = static_cast<std::uint8_t>(moved[block.results[c]]);
  }
}

void NumberBlockValues(BlockCode& block, int codeCount) {
  // Values are followed in the order the steps run; a loop's steps run again and again.
  if (block.loopCount > 0) return;
  Numbering numbering(block);
  BlockMerges merges;
  if (!numbering.Run(merges)) return;
  numbering.Apply(codeCount);
  std::memcpy(block.loads, merges.loads, std::size_t(merges.loadCount));
  block.loadCount = merges.loadCount;
  block.mergeCount = merges.count;
  std::memcpy(block.merged, merges.lanes, std::size_t(merges.count));
  std::memcpy(block.mergedInto, merges.into, std::size_t(merges.count));
}

}  // namespace pixmuta::vm
