// Turning straight-line prepared codes into lane steps, once per run.

#include <cmath>

#include "vm/block_code.h"

namespace pixmuta::vm {
namespace {

// The places the codes write, gathered before any lane is given out, so that a read of a
// place before the pixel has written it (a value carried from the pixel before) is seen.
struct Written {
  int count = 0;
  const double* places[kBlockCodes * 2 * kCodeCount] = {};

  void Add(const double* place) {
    for (int i = 0; i < count; ++i) {
      if (places[i] == place) return;
    }
    places[count++] = place;
  }
  bool Holds(const double* place) const {
    for (int i = 0; i < count; ++i) {
      if (places[i] == place) return true;
    }
    return false;
  }
};

// Whether the block form runs the step, and the places it writes.
bool Writes(const PreparedStep& st, Written& written) {
  switch (st.kind) {
    case StepKind::kInitNumber: written.Add(st.var); return true;
    case StepKind::kAssign:
    case StepKind::kAddAssign:
    case StepKind::kSubAssign:
    case StepKind::kMulAssign:
    case StepKind::kDivAssign:
    case StepKind::kPostInc:
    case StepKind::kPostDec:
    case StepKind::kPreInc:
    case StepKind::kPreDec:
      written.Add(st.var);
      written.Add(st.out);
      return true;
    case StepKind::kPixelRead:
    case StepKind::kCopy:
    case StepKind::kNegate:
    case StepKind::kAdd:
    case StepKind::kSub:
    case StepKind::kMul:
    case StepKind::kDiv:
    case StepKind::kMod:
    case StepKind::kPow:
    case StepKind::kGreater:
    case StepKind::kGreaterEqual:
    case StepKind::kLess:
    case StepKind::kLessEqual:
    case StepKind::kEqual:
    case StepKind::kNotEqual:
    case StepKind::kAndAlso:
    case StepKind::kOrElse:
    case StepKind::kNot:
    case StepKind::kAbs:
    case StepKind::kFloor:
    case StepKind::kMax:
    case StepKind::kMin:
    case StepKind::kMath: written.Add(st.out); return true;
    default: return false;
  }
}

// Whether a code is empty or straight-line steps to an end whose value is a number.
bool Straight(const PreparedCode& code, Written& written) {
  if (code.steps[0].kind == StepKind::kEnd) return true;
  if (!code.hasEnd || code.endNumber == nullptr) return false;
  for (int i = 0; code.steps[i].kind != StepKind::kEnd; ++i) {
    if (!Writes(code.steps[i], written)) return false;
  }
  return true;
}

class LaneBuilder {
 public:
  LaneBuilder(const Written& written, BlockCode& block) : written_(written), block_(block) {}

  bool failed() const { return failed_; }

  // A lane of the block's own holding value in every pixel.
  int Constant(double value) {
    const int lane = NewLane(nullptr);
    if (lane < 0) return 0;
    for (double& v : block_.lanes[lane]) v = value;
    return lane;
  }

  int Read(const double* place) {
    const int lane = Find(place);
    if (lane >= 0 && defined_[lane]) return lane;
    if (written_.Holds(place)) {
      failed_ = true;  // read before this pixel writes it: carried from the pixel before
      return 0;
    }
    if (lane >= 0) return lane;
    const int loaded = NewLane(place);
    if (loaded < 0) return 0;
    block_.loads[block_.loadCount++] = static_cast<std::uint8_t>(loaded);
    return loaded;
  }

  int Write(double* place) {
    int lane = Find(place);
    if (lane < 0) lane = NewLane(place);
    if (lane < 0) return 0;
    if (!defined_[lane]) {
      defined_[lane] = true;
      block_.stores[block_.storeCount++] = static_cast<std::uint8_t>(lane);
      storePlaces_[lane] = place;
    }
    return lane;
  }

  void Emit(LaneOp op, int a, int b, int out, int channel = 0) {
    if (block_.stepCount >= kBlockSteps) {
      failed_ = true;
      return;
    }
    LaneStep& step = block_.steps[block_.stepCount++];
    step.op = op;
    step.channel = static_cast<std::uint8_t>(channel);
    step.a = static_cast<std::uint8_t>(a);
    step.b = static_cast<std::uint8_t>(b);
    step.out = static_cast<std::uint8_t>(out);
  }

  double* StorePlace(int lane) const { return storePlaces_[lane]; }

 private:
  int Find(const double* place) const {
    if (place == nullptr) return -1;
    for (int i = 0; i < block_.laneCount; ++i) {
      if (block_.place[i] == place) return i;
    }
    return -1;
  }

  int NewLane(const double* place) {
    if (block_.laneCount >= kBlockLanes) {
      failed_ = true;
      return -1;
    }
    const int lane = block_.laneCount++;
    block_.place[lane] = place;
    defined_[lane] = false;
    storePlaces_[lane] = nullptr;
    return lane;
  }

  const Written& written_;
  BlockCode& block_;
  bool failed_ = false;
  bool defined_[kBlockLanes] = {};
  double* storePlaces_[kBlockLanes] = {};
};

LaneOp BinaryOp(StepKind kind) {
  switch (kind) {
    case StepKind::kAdd:
    case StepKind::kAddAssign:
    case StepKind::kPostInc:
    case StepKind::kPreInc: return LaneOp::kAdd;
    case StepKind::kSub:
    case StepKind::kSubAssign:
    case StepKind::kPostDec:
    case StepKind::kPreDec: return LaneOp::kSub;
    case StepKind::kMul:
    case StepKind::kMulAssign: return LaneOp::kMul;
    case StepKind::kDiv:
    case StepKind::kDivAssign: return LaneOp::kDiv;
    case StepKind::kMod: return LaneOp::kMod;
    case StepKind::kPow: return LaneOp::kPow;
    case StepKind::kGreater: return LaneOp::kGreater;
    case StepKind::kGreaterEqual: return LaneOp::kGreaterEqual;
    case StepKind::kLess: return LaneOp::kLess;
    case StepKind::kLessEqual: return LaneOp::kLessEqual;
    case StepKind::kEqual: return LaneOp::kEqual;
    case StepKind::kNotEqual: return LaneOp::kNotEqual;
    case StepKind::kAndAlso: return LaneOp::kAndAlso;
    case StepKind::kOrElse: return LaneOp::kOrElse;
    case StepKind::kMax: return LaneOp::kMax;
    default: return LaneOp::kMin;
  }
}

// The lane steps of one prepared step, in the order the prepared executor reads and writes.
void Translate(const PreparedStep& st, int one, LaneBuilder& lanes) {
  switch (st.kind) {
    case StepKind::kInitNumber: lanes.Emit(LaneOp::kZero, 0, 0, lanes.Write(st.var)); break;
    case StepKind::kCopy: {
      const int a = lanes.Read(st.a);
      lanes.Emit(LaneOp::kCopy, a, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kNegate: {
      const int b = lanes.Read(st.b);
      lanes.Emit(LaneOp::kNegate, b, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kNot: {
      const int b = lanes.Read(st.b);
      lanes.Emit(LaneOp::kNot, b, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kAbs:
    case StepKind::kFloor: {
      const int a = lanes.Read(st.a);
      const LaneOp op = st.kind == StepKind::kAbs ? LaneOp::kAbs : LaneOp::kFloor;
      lanes.Emit(op, a, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kMath: {
      const int a = lanes.Read(st.a);
      lanes.Emit(LaneOp::kMath, a, 0, lanes.Write(st.out), st.target[0]);
      break;
    }
    case StepKind::kPixelRead: {
      const int a = lanes.Read(st.a);
      const int b = lanes.Read(st.b);
      lanes.Emit(LaneOp::kRead, a, b, lanes.Write(st.out), st.target[0]);
      break;
    }
    case StepKind::kAssign: {
      const int b = lanes.Read(st.b);
      const int var = lanes.Write(st.var);
      lanes.Emit(LaneOp::kCopy, b, 0, var);
      lanes.Emit(LaneOp::kCopy, var, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kAddAssign:
    case StepKind::kSubAssign:
    case StepKind::kMulAssign:
    case StepKind::kDivAssign: {
      const int old = lanes.Read(st.var);
      const int b = lanes.Read(st.b);
      const int var = lanes.Write(st.var);
      lanes.Emit(BinaryOp(st.kind), old, b, var);
      lanes.Emit(LaneOp::kCopy, var, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kPostInc:
    case StepKind::kPostDec: {
      const int old = lanes.Read(st.var);
      lanes.Emit(LaneOp::kCopy, old, 0, lanes.Write(st.out));
      lanes.Emit(BinaryOp(st.kind), old, one, lanes.Write(st.var));
      break;
    }
    case StepKind::kPreInc:
    case StepKind::kPreDec: {
      const int old = lanes.Read(st.var);
      const int var = lanes.Write(st.var);
      lanes.Emit(BinaryOp(st.kind), old, one, var);
      lanes.Emit(LaneOp::kCopy, var, 0, lanes.Write(st.out));
      break;
    }
    default: {
      const int a = lanes.Read(st.a);
      const int b = lanes.Read(st.b);
      lanes.Emit(BinaryOp(st.kind), a, b, lanes.Write(st.out));
      break;
    }
  }
}

}  // namespace

void PrepareBlock(const PreparedCode* const* codes, int codeCount, double* const* inputs,
                  int inputCount, BlockCode& block) {
  block.usable = false;
  block.readsPixels = false;
  block.stepCount = 0;
  block.laneCount = 0;
  block.loadCount = 0;
  block.storeCount = 0;
  block.inputCount = 0;
  // Every entry holds a plain power and its value from the start.
  for (PowerMemo& memo : block.powers) memo = PowerMemo{0.0, 0.0, std::pow(0.0, 0.0)};
  if (codeCount < 0 || codeCount > kBlockCodes || inputCount < 0 || inputCount > kBlockInputs) {
    return;
  }
  Written written;
  for (int c = 0; c < codeCount; ++c) {
    if (!Straight(*codes[c], written)) return;
  }
  LaneBuilder lanes(written, block);
  for (int i = 0; i < inputCount; ++i) {
    for (int j = 0; j < i; ++j) {
      if (inputs[j] == inputs[i]) return;  // one place set twice: the later value wins
    }
    block.inputs[block.inputCount++] = static_cast<std::uint8_t>(lanes.Write(inputs[i]));
  }
  const int one = lanes.Constant(1.0);
  for (int c = 0; c < codeCount; ++c) {
    const PreparedCode& code = *codes[c];
    if (code.steps[0].kind == StepKind::kEnd) {
      block.results[c] = static_cast<std::uint8_t>(lanes.Constant(0.0));
      continue;
    }
    for (int i = 0; code.steps[i].kind != StepKind::kEnd; ++i) {
      if (code.steps[i].kind == StepKind::kPixelRead) block.readsPixels = true;
      Translate(code.steps[i], one, lanes);
    }
    // The value is taken when the code ends: a later code may write the same slot.
    const int end = lanes.Read(code.endNumber);
    const int result = lanes.Constant(0.0);
    lanes.Emit(LaneOp::kCopy, end, 0, result);
    block.results[c] = static_cast<std::uint8_t>(result);
  }
  if (lanes.failed()) return;
  for (int i = 0; i < block.storeCount; ++i) {
    block.storePlace[block.stores[i]] = lanes.StorePlace(block.stores[i]);
  }
  block.usable = true;
}

}  // namespace pixmuta::vm
