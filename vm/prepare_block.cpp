// Turning straight-line prepared codes into lane steps, once per run.

#include <cmath>

#include "vm/assertion.h"
#include "vm/block_code.h"
#include "vm/block_values.h"
#include "vm/run_code.h"

namespace pixmuta::vm {
namespace {

// The places the codes write, gathered before any lane is given out, so that a read of a
// place before the pixel has written it (a value carried from the pixel before) is seen.
struct Written {
  int count = 0;
  const double* places[kBlockCodes * 2 * kCodeCount] = {};
  int writes[kBlockCodes * 2 * kCodeCount] = {};  // how often the steps write each

  void Add(const double* place) {
    for (int i = 0; i < count; ++i) {
      if (places[i] == place) {
        ++writes[i];
        return;
      }
    }
    writes[count] = 1;
    places[count++] = place;
  }
  int Count(const double* place) const {
    for (int i = 0; i < count; ++i) {
      if (places[i] == place) return writes[i];
    }
    return 0;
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
    case StepKind::kImageRead:
    case StepKind::kImageSize:
#define PIXMUTA_FAST_NAME(name) case StepKind::k##name:
#include "vm/fast_operations.def"
      written.Add(st.out);
      return true;
      PIXMUTA_STEPS_OUTSIDE_BLOCKS(PIXMUTA_STEP_CASE)
      return false;
  }
  return false;
}

// A loop as the compiler lays out for and while: the condition's steps from head to the
// #if at test, which goes on at test+1 or leaves to end; the body from test+1 to the #goto
// back to head at end-1. Or an if (isIf): the #if at test goes on at test+1 or at
// elseStart, the then arm running up to the #goto at elseStart-1 that skips the else arm,
// which ends before end.
struct CodeLoop {
  int head;
  int test;
  int end;
  bool isIf = false;
  int elseStart = 0;
};

struct CodeShape {
  int loopCount = 0;  // loops and ifs
  CodeLoop loops[kBlockLoops];
  long maxPasses = 0;  // LaneLoop::maxPasses of every loop of the code
};

// The most ifs inside one another's arms.
constexpr int kIfDepth = 4;

bool ShapedIf(const PreparedCode& code, int test, Written& written, CodeLoop& shaped, int depth);

// Whether steps first .. last-1 are steps the block form runs and ifs of them, the ifs
// depth deep.
bool ArmShaped(const PreparedCode& code, int first, int last, Written& written, int depth) {
  for (int j = first; j < last; ++j) {
    if (code.steps[j].kind == StepKind::kIfNumber) {
      CodeLoop inner;
      if (!ShapedIf(code, j, written, inner, depth + 1) || inner.end > last) return false;
      j = inner.end - 1;
    } else if (!Writes(code.steps[j], written)) {
      return false;
    }
  }
  return true;
}

// Whether the #if at test opens an if whose arms are straight-line steps the block form
// runs, or such ifs, depth deep in all (1 for an if in no other's arm); then its shape.
bool ShapedIf(const PreparedCode& code, int test, Written& written, CodeLoop& shaped, int depth) {
  if (depth > kIfDepth) return false;
  const PreparedStep& st = code.steps[test];
  const int elseStart = st.target[1];
  if (st.target[0] != test + 1 || elseStart < test + 2) return false;
  const PreparedStep& jump = code.steps[elseStart - 1];
  const int end = jump.target[0];
  if (jump.kind != StepKind::kGoto || end < elseStart) return false;
  if (!ArmShaped(code, test + 1, elseStart - 1, written, depth) ||
      !ArmShaped(code, elseStart, end, written, depth)) {
    return false;
  }
  shaped = CodeLoop{test, test, end, true, elseStart};
  return true;
}

// Whether a code is empty, or straight-line steps and loops of them to an end whose value is
// a number; its loops go to shape.
bool Shaped(const PreparedCode& code, Written& written, CodeShape& shape) {
  shape.loopCount = 0;
  if (code.steps[0].kind == StepKind::kEnd) return true;
  if (!code.hasEnd || code.endNumber == nullptr) return false;
  int segment = 0;    // the first step after the last loop
  long outside = 0;   // steps outside the loops
  long perCheck = 0;  // steps of every loop's condition and #if
  long perPass = 0;   // the same and every loop's body and #goto
  for (int i = 0; code.steps[i].kind != StepKind::kEnd; ++i) {
    const PreparedStep& st = code.steps[i];
    if (st.kind != StepKind::kIfNumber) {
      if (!Writes(st, written)) return false;
      ++outside;
      continue;
    }
    if (shape.loopCount >= kBlockLoops) return false;
    CodeLoop shaped;
    if (ShapedIf(code, i, written, shaped, 1)) {
      // Every step of both arms counts, as if the pixel ran them all.
      outside += shaped.end - i;
      shape.loops[shape.loopCount++] = shaped;
      segment = shaped.end;
      i = shaped.end - 1;
      continue;
    }
    const int end = st.target[1];
    if (st.target[0] != i + 1 || end < i + 2) return false;
    const PreparedStep& back = code.steps[end - 1];
    const int head = back.target[0];
    if (back.kind != StepKind::kGoto || head < segment || head > i) return false;
    for (int j = i + 1; j < end - 1; ++j) {
      if (!Writes(code.steps[j], written)) return false;
    }
    outside -= i - head;
    perCheck += i - head + 1;
    perPass += end - head;
    shape.loops[shape.loopCount++] = CodeLoop{head, i, end};
    segment = end;
    i = end - 1;
  }
  if (perPass > 0) {
    shape.maxPasses = (kStepLimit - 1 - outside - perCheck) / perPass;
    if (shape.maxPasses < 1) return false;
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
    block_.constantLanes[block_.constantCount] = static_cast<std::uint8_t>(lane);
    block_.constantValues[block_.constantCount++] = value;
    return lane;
  }

  int Read(const double* place) {
    for (int level = depth_ - 1; level >= 0; --level) {
      const int entry = Entry(level, arm_[level], place);
      if (entry < 0) continue;
      // Written in an if inside this arm only where some arm of it ran: elsewhere the
      // value is the pixel before's.
      if (armMasks_[level][arm_[level]][entry] >= 0) failed_ = true;
      return armLanes_[level][arm_[level]][entry];
    }
    for (int i = 0; i < pendingCount_; ++i) {
      if (pending_[i].place == place) Carry(i);
    }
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

  int Write(double* place) { return depth_ > 0 ? ArmWrite(place, 1, -1) : BaseWrite(place); }

  // A write outside every if's arms, to be the place's value wherever an if before left it
  // pending.
  int BaseWrite(double* place) {
    for (int i = 0; i < pendingCount_; ++i) {
      if (pending_[i].place == place) pending_[i--] = pending_[--pendingCount_];
    }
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

  // Opens an if inside the arms of those open (ShapedIf allows no more than kIfDepth).
  void BeginIf() {
    PIXMUTA_ASSERT(depth_ < kIfDepth);
    ++depth_;
  }

  // Places written from here on go to lanes of arm's own (0 the then arm, 1 the else arm),
  // and reads of them take those lanes; other reads take the values from before the if.
  void BeginArm(int arm) {
    arm_[depth_ - 1] = arm;
    armCount_[depth_ - 1][arm] = 0;
  }

  // Ends the innermost if: each place either arm wrote gets its value from the arm the
  // condition chose, in the arm around the if or outside all. A place whose value before
  // the if is the pixel before's, and that an arm may leave alone, is written only where
  // some arm wrote it: in the arm around, with a lane of where that was; outside all ifs,
  // by a kCarry step, which gives the pixels that wrote none the last value written.
  void EndIf(int condition) {
    const int level = --depth_;
    for (int arm = 0; arm < 2; ++arm) {
      for (int i = 0; i < armCount_[level][arm]; ++i) {
        double* place = armPlaces_[level][arm][i];
        const int thenEntry = Entry(level, 0, place);
        const int elseEntry = Entry(level, 1, place);
        if (arm == 1 && thenEntry >= 0) continue;  // taken with the then arm's
        const int thenLane = thenEntry >= 0 ? armLanes_[level][0][thenEntry] : -1;
        const int elseLane = elseEntry >= 0 ? armLanes_[level][1][elseEntry] : -1;
        // In the arm around, the place counts as written where either arm wrote it.
        const int writes = (thenEntry >= 0 ? armWrites_[level][0][thenEntry] : 0) +
                           (elseEntry >= 0 ? armWrites_[level][1][elseEntry] : 0);
        const bool everywhere = WrittenLane(level, 0, thenEntry) == Truth(1.0) &&
                                WrittenLane(level, 1, elseEntry) == Truth(1.0);
        if (everywhere || !CarriedBefore(place)) {
          const int thenValue = thenLane >= 0 ? thenLane : Read(place);
          const int elseValue = elseLane >= 0 ? elseLane : Read(place);
          const int out = depth_ > 0 ? ArmWrite(place, writes, -1) : BaseWrite(place);
          Append(LaneStep{LaneOp::kSelect, 0, 0, 0, Byte(thenValue), Byte(elseValue), Byte(out),
                          Byte(condition)});
          continue;
        }
        const int mask = NewLane(nullptr);
        if (mask < 0) return;
        Append(LaneStep{LaneOp::kSelect, 0, 0, 0, Byte(WrittenLane(level, 0, thenEntry)),
                        Byte(WrittenLane(level, 1, elseEntry)), Byte(mask), Byte(condition)});
        int value = thenLane >= 0 ? thenLane : elseLane;
        if (thenLane >= 0 && elseLane >= 0) {
          value = NewLane(nullptr);
          if (value < 0) return;
          Append(LaneStep{LaneOp::kSelect, 0, 0, 0, Byte(thenLane), Byte(elseLane), Byte(value),
                          Byte(condition)});
        }
        if (depth_ > 0) {
          Emit(LaneOp::kCopy, value, 0, ArmWrite(place, writes, mask));
          continue;
        }
        Pend(place, value, mask, writes);
      }
    }
  }

  // Outside every if: place holds value where mask is 1, and is to keep what it held
  // before where it is 0. Joined to what an if before left pending for it, if any.
  void Pend(double* place, int value, int mask, int writes) {
    for (int i = 0; i < pendingCount_; ++i) {
      Pending& pending = pending_[i];
      if (pending.place != place) continue;
      const int joinedValue = NewLane(nullptr);
      const int joinedMask = NewLane(nullptr);
      if (joinedValue < 0 || joinedMask < 0) return;
      Append(LaneStep{LaneOp::kSelect, 0, 0, 0, Byte(value), Byte(pending.value), Byte(joinedValue),
                      Byte(mask)});
      Append(LaneStep{LaneOp::kSelect, 0, 0, 0, Byte(Truth(1.0)), Byte(pending.mask),
                      Byte(joinedMask), Byte(mask)});
      pending = Pending{place, joinedValue, joinedMask, pending.writes + writes};
      return;
    }
    if (pendingCount_ >= kBlockLanes) {
      failed_ = true;
      return;
    }
    pending_[pendingCount_++] = Pending{place, value, mask, writes};
  }

  // After the last code, or before a read: a place pending, which nothing but those ifs
  // writes, is given in each pixel the value of the last pixel that wrote it, by a kCarry
  // step.
  void Carry(int i) {
    const Pending pending = pending_[i];
    if (pending.writes != written_.Count(pending.place) || block_.carriedCount >= kBlockLanes) {
      failed_ = true;  // written elsewhere too: the pixel before may have left another value
      return;
    }
    const int lane = BaseWrite(pending.place);
    Append(LaneStep{LaneOp::kCarry, 0, 0, 0, Byte(pending.value), Byte(lane), Byte(lane),
                    Byte(pending.mask)});
    block_.carried[block_.carriedCount++] = static_cast<std::uint8_t>(lane);
  }

  void FinishCarries() {
    while (pendingCount_ > 0 && !failed_) Carry(pendingCount_ - 1);
  }

  // Whether a read of place here would take the value of the pixel before.
  bool CarriedBefore(const double* place) const {
    for (int level = depth_ - 1; level >= 0; --level) {
      if (Entry(level, arm_[level], place) >= 0) return false;
    }
    const int lane = Find(place);
    return (lane < 0 || !defined_[lane]) && written_.Holds(place);
  }

  // A lane of 1 where the arm at level, through entry (-1: none), wrote its place, of 0
  // where not.
  int WrittenLane(int level, int arm, int entry) {
    if (entry < 0) return Truth(0.0);
    const int mask = armMasks_[level][arm][entry];
    return mask >= 0 ? mask : Truth(1.0);
  }

  int Truth(double value) {
    int& lane = value != 0 ? one_ : zero_;
    if (lane < 0) lane = Constant(value);
    return lane;
  }

  // Steps emitted from here to EndLoop go to a new loop's steps; its number, or -1.
  int BeginLoop() {
    // A loop's passes run over the pixels still in it, out of their order.
    FinishCarries();
    if (block_.loopCount >= kBlockLoops) {
      failed_ = true;
      return -1;
    }
    inLoop_ = true;
    block_.loops[block_.loopCount] = LaneLoop{};
    block_.loops[block_.loopCount].first = static_cast<std::uint16_t>(block_.loopStepCount);
    return block_.loopCount++;
  }
  void EndLoop() { inLoop_ = false; }

  void Emit(LaneOp op, int a, int b, int out) {
    Append(LaneStep{op, 0, 0, 0, Byte(a), Byte(b), Byte(out)});
  }
  void EmitRead(int x, int y, int out, int channel) {
    Append(LaneStep{LaneOp::kRead, Byte(channel), 0, 0, Byte(x), Byte(y), Byte(out)});
  }
  void EmitImageRead(int x, int y, int image, int out, int channel) {
    Append(LaneStep{LaneOp::kReadImage, Byte(channel), 0, 0, Byte(x), Byte(y), Byte(out),
                    Byte(image)});
  }
  void EmitImageSize(int image, int out, int which) {
    Append(LaneStep{LaneOp::kImageSize, Byte(which), 0, 0, Byte(image), 0, Byte(out)});
  }
  void EmitMath(int a, int out, int math) {
    Append(LaneStep{LaneOp::kMath, 0, Byte(math), 0, Byte(a), 0, Byte(out)});
  }
  void EmitLoop(int number) { Append(LaneStep{LaneOp::kLoop, 0, 0, Byte(number), 0, 0, 0}); }

  double* StorePlace(int lane) const { return storePlaces_[lane]; }

 private:
  static std::uint8_t Byte(int value) {
    PIXMUTA_ASSERT(value >= 0 && value <= 255);
    return static_cast<std::uint8_t>(value);
  }

  void Append(const LaneStep& step) {
    int& count = inLoop_ ? block_.loopStepCount : block_.stepCount;
    if (count >= kBlockSteps) {
      failed_ = true;
      return;
    }
    (inLoop_ ? block_.loopSteps : block_.steps)[count++] = step;
  }

  int Entry(int level, int arm, const double* place) const {
    for (int i = 0; i < armCount_[level][arm]; ++i) {
      if (armPlaces_[level][arm][i] == place) return i;
    }
    return -1;
  }

  // A write in the innermost arm, counting as writes of the steps, where mask says (-1:
  // everywhere).
  int ArmWrite(double* place, int writes, int mask) {
    const int level = depth_ - 1;
    const int arm = arm_[level];
    int& count = armCount_[level][arm];
    const int entry = Entry(level, arm, place);
    if (entry >= 0) {
      armWrites_[level][arm][entry] += writes;
      armMasks_[level][arm][entry] = mask;
      return armLanes_[level][arm][entry];
    }
    if (count >= kArmPlaces) {
      failed_ = true;
      return 0;
    }
    const int lane = NewLane(nullptr);
    if (lane < 0) return 0;
    armPlaces_[level][arm][count] = place;
    armWrites_[level][arm][count] = writes;
    armMasks_[level][arm][count] = mask;
    armLanes_[level][arm][count++] = lane;
    return lane;
  }

  int Find(const double* place) const {
    // Constant lanes have a null place; without this test a null lookup would find one of them.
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
  bool inLoop_ = false;
  bool defined_[kBlockLanes] = {};
  double* storePlaces_[kBlockLanes] = {};
  // For each if being made, from the outermost: the arm being made, and the places each
  // arm writes with the lanes they have in it (an arm writes at most two places a step).
  static constexpr int kArmPlaces = 2 * kCodeCount;
  int depth_ = 0;
  int arm_[kIfDepth] = {};
  int armWrites_[kIfDepth][2][kArmPlaces] = {};
  int armMasks_[kIfDepth][2][kArmPlaces] = {};  // lanes of where it was written, or -1
  int one_ = -1;
  int zero_ = -1;
  // Places that ifs wrote only at some pixels, their values there and a lane of where.
  struct Pending {
    double* place;
    int value;
    int mask;
    int writes;
  };
  int pendingCount_ = 0;
  Pending pending_[kBlockLanes] = {};
  int armCount_[kIfDepth][2] = {};
  double* armPlaces_[kIfDepth][2][kArmPlaces] = {};
  int armLanes_[kIfDepth][2][kArmPlaces] = {};
};

// An assignment that changes its variable by op with operand: var = var op operand.
void TranslateUpdate(const PreparedStep& st, LaneOp op, LaneBuilder& lanes) {
  const int old = lanes.Read(st.var);
  const int b = lanes.Read(st.b);
  const int var = lanes.Write(st.var);
  lanes.Emit(op, old, b, var);
  lanes.Emit(LaneOp::kCopy, var, 0, lanes.Write(st.out));
}

// var++ and var--: the old value is the result.
void TranslatePostStep(const PreparedStep& st, LaneOp op, int one, LaneBuilder& lanes) {
  const int old = lanes.Read(st.var);
  lanes.Emit(LaneOp::kCopy, old, 0, lanes.Write(st.out));
  lanes.Emit(op, old, one, lanes.Write(st.var));
}

// ++var and --var: the new value is the result.
void TranslatePreStep(const PreparedStep& st, LaneOp op, int one, LaneBuilder& lanes) {
  const int old = lanes.Read(st.var);
  const int var = lanes.Write(st.var);
  lanes.Emit(op, old, one, var);
  lanes.Emit(LaneOp::kCopy, var, 0, lanes.Write(st.out));
}

// The lane steps of one prepared step, in the order the prepared executor reads and writes.
void Translate(const PreparedStep& st, int one, LaneBuilder& lanes) {
  switch (st.kind) {
    case StepKind::kInitNumber: lanes.Emit(LaneOp::kZero, 0, 0, lanes.Write(st.var)); break;
#define PIXMUTA_FAST_UNARY(name, operand)                             \
  case StepKind::k##name: {                                           \
    const int operandLane = lanes.Read(st.operand);                   \
    lanes.Emit(LaneOp::k##name, operandLane, 0, lanes.Write(st.out)); \
    break;                                                            \
  }
#define PIXMUTA_FAST_BINARY(name)                           \
  case StepKind::k##name: {                                 \
    const int a = lanes.Read(st.a);                         \
    const int b = lanes.Read(st.b);                         \
    lanes.Emit(LaneOp::k##name, a, b, lanes.Write(st.out)); \
    break;                                                  \
  }
#define PIXMUTA_FAST_COMPARISON(name, op) PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name)                  \
  case StepKind::k##name: {                          \
    const int a = lanes.Read(st.a);                  \
    lanes.EmitMath(a, lanes.Write(st.out), st.math); \
    break;                                           \
  }
#include "vm/fast_operations.def"
    case StepKind::kPixelRead: {
      const int a = lanes.Read(st.a);
      const int b = lanes.Read(st.b);
      lanes.EmitRead(a, b, lanes.Write(st.out), st.channel);
      break;
    }
    case StepKind::kImageRead: {
      const int a = lanes.Read(st.a);
      const int b = lanes.Read(st.b);
      const int image = lanes.Read(st.c);
      lanes.EmitImageRead(a, b, image, lanes.Write(st.out), st.channel);
      break;
    }
    case StepKind::kImageSize: {
      const int image = lanes.Read(st.a);
      lanes.EmitImageSize(image, lanes.Write(st.out), st.channel);
      break;
    }
    case StepKind::kAssign: {
      const int b = lanes.Read(st.b);
      const int var = lanes.Write(st.var);
      lanes.Emit(LaneOp::kCopy, b, 0, var);
      lanes.Emit(LaneOp::kCopy, var, 0, lanes.Write(st.out));
      break;
    }
    case StepKind::kAddAssign: TranslateUpdate(st, LaneOp::kAdd, lanes); break;
    case StepKind::kSubAssign: TranslateUpdate(st, LaneOp::kSub, lanes); break;
    case StepKind::kMulAssign: TranslateUpdate(st, LaneOp::kMul, lanes); break;
    case StepKind::kDivAssign: TranslateUpdate(st, LaneOp::kDiv, lanes); break;
    case StepKind::kPostInc: TranslatePostStep(st, LaneOp::kAdd, one, lanes); break;
    case StepKind::kPostDec: TranslatePostStep(st, LaneOp::kSub, one, lanes); break;
    case StepKind::kPreInc: TranslatePreStep(st, LaneOp::kAdd, one, lanes); break;
    case StepKind::kPreDec:
      TranslatePreStep(st, LaneOp::kSub, one, lanes);
      break;
      PIXMUTA_STEPS_OUTSIDE_BLOCKS(PIXMUTA_STEP_CASE)
      // Writes refused the code.
      PIXMUTA_ASSERT(false);
      break;
  }
}

void MarkInputsRead(BlockCode& block, int codeCount) {
  for (int i = 0; i < block.inputCount; ++i) {
    const int lane = block.inputs[i];
    const auto reads = [lane](const LaneStep& step) {
      return (ReadsFirstLane(step.op) && step.a == lane) ||
             (ReadsSecondLane(step.op) && step.b == lane) ||
             (ReadsConditionLane(step.op) && step.condition == lane);
    };
    bool read = false;
    for (int c = 0; c < codeCount; ++c) read = read || block.results[c] == lane;
    for (int l = 0; l < block.loopCount; ++l) read = read || block.loops[l].condition == lane;
    for (int s = 0; s < block.stepCount && !read; ++s) read = reads(block.steps[s]);
    for (int s = 0; s < block.loopStepCount && !read; ++s) read = reads(block.loopSteps[s]);
    block.inputRead[i] = read;
  }
}

void TranslateSteps(const PreparedCode& code, int first, int last, int one, LaneBuilder& lanes,
                    BlockCode& block) {
  for (int i = first; i < last; ++i) {
    const StepKind kind = code.steps[i].kind;
    if (kind == StepKind::kPixelRead || kind == StepKind::kImageRead ||
        kind == StepKind::kImageSize) {
      block.readsPixels = true;
    }
    Translate(code.steps[i], one, lanes);
  }
}

// One lane step for the loop, its condition and body in a loop of their own.
void TranslateLoop(const PreparedCode& code, const CodeLoop& loop, long maxPasses, int one,
                   LaneBuilder& lanes, BlockCode& block) {
  const int number = lanes.BeginLoop();
  if (number < 0) return;
  LaneLoop& laneLoop = block.loops[number];
  TranslateSteps(code, loop.head, loop.test, one, lanes, block);
  laneLoop.condition = static_cast<std::uint8_t>(lanes.Read(code.steps[loop.test].a));
  laneLoop.conditionCount = static_cast<std::uint16_t>(block.loopStepCount - laneLoop.first);
  const int defined = block.storeCount;
  TranslateSteps(code, loop.test + 1, loop.end - 1, one, lanes, block);
  laneLoop.bodyCount =
      static_cast<std::uint16_t>(block.loopStepCount - laneLoop.first - laneLoop.conditionCount);
  laneLoop.mustEnter = block.storeCount > defined;
  laneLoop.maxPasses = maxPasses;
  lanes.EndLoop();
  lanes.EmitLoop(number);
}

void TranslateIf(const PreparedCode& code, int test, int one, LaneBuilder& lanes, BlockCode& block);

// The steps of an arm, first .. last-1, the ifs among them included.
void TranslateArm(const PreparedCode& code, int first, int last, int one, LaneBuilder& lanes,
                  BlockCode& block) {
  for (int i = first; i < last; ++i) {
    if (code.steps[i].kind != StepKind::kIfNumber) {
      TranslateSteps(code, i, i + 1, one, lanes, block);
      continue;
    }
    TranslateIf(code, i, one, lanes, block);
    i = code.steps[code.steps[i].target[1] - 1].target[0] - 1;  // the inner if's end
  }
}

// Both arms of the if ShapedIf found at test, then the selection of each place they write.
void TranslateIf(const PreparedCode& code, int test, int one, LaneBuilder& lanes,
                 BlockCode& block) {
  const PreparedStep& st = code.steps[test];
  const int elseStart = st.target[1];
  const int end = code.steps[elseStart - 1].target[0];
  const int condition = lanes.Read(st.a);
  lanes.BeginIf();
  lanes.BeginArm(0);
  TranslateArm(code, test + 1, elseStart - 1, one, lanes, block);
  lanes.BeginArm(1);
  TranslateArm(code, elseStart, end, one, lanes, block);
  lanes.EndIf(condition);
}

// The lanes each loop's steps read or write.
void NoteLoopLanes(BlockCode& block) {
  for (int l = 0; l < block.loopCount; ++l) {
    LaneLoop& loop = block.loops[l];
    bool used[kBlockLanes] = {};
    used[loop.condition] = true;
    for (int s = loop.first; s < loop.first + loop.conditionCount + loop.bodyCount; ++s) {
      const LaneStep& step = block.loopSteps[s];
      if (ReadsFirstLane(step.op)) used[step.a] = true;
      if (ReadsSecondLane(step.op)) used[step.b] = true;
      if (ReadsConditionLane(step.op)) used[step.condition] = true;
      used[step.out] = true;
    }
    loop.laneCount = 0;
    for (int lane = 0; lane < block.laneCount; ++lane) {
      if (used[lane]) loop.lanes[loop.laneCount++] = static_cast<std::uint8_t>(lane);
    }
  }
}

}  // namespace

void PrepareBlock(const PreparedCode* const* codes, int codeCount, double* const* inputs,
                  int inputCount, BlockCode& block, BlockWorkspace& work) {
  block.usable = false;
  block.machine = codeCount > 0 ? codes[0]->machine : nullptr;
  block.readsPixels = false;
  block.stepCount = 0;
  block.loopCount = 0;
  block.loopStepCount = 0;
  block.laneCount = 0;
  block.loadCount = 0;
  block.storeCount = 0;
  block.inputCount = 0;
  block.constantCount = 0;
  block.runStepCount = 0;
  block.runLaneCount = 0;
  block.carriedCount = 0;
  work.runValuesReady = false;
  for (LaneRange& range : work.inputRanges) range = LaneRange{false, 0.0, 0.0};
  // Every entry holds a plain power and its value from the start.
  for (PowerMemo& memo : work.powers) memo = PowerMemo{0.0, 0.0, std::pow(0.0, 0.0)};
  if (codeCount < 0 || codeCount > kBlockCodes || inputCount < 0 || inputCount > kBlockInputs) {
    return;
  }
  Written written;
  CodeShape shapes[kBlockCodes];
  for (int c = 0; c < codeCount; ++c) {
    if (!Shaped(*codes[c], written, shapes[c])) return;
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
    int from = 0;
    for (int k = 0; k < shapes[c].loopCount; ++k) {
      const CodeLoop& loop = shapes[c].loops[k];
      TranslateSteps(code, from, loop.head, one, lanes, block);
      if (loop.isIf) {
        TranslateIf(code, loop.test, one, lanes, block);
      } else {
        TranslateLoop(code, loop, shapes[c].maxPasses, one, lanes, block);
      }
      from = loop.end;
    }
    int last = from;
    while (code.steps[last].kind != StepKind::kEnd) ++last;
    TranslateSteps(code, from, last, one, lanes, block);
    // The value is taken when the code ends: a later code may write the same slot.
    const int end = lanes.Read(code.endNumber);
    const int result = lanes.Constant(0.0);
    lanes.Emit(LaneOp::kCopy, end, 0, result);
    block.results[c] = static_cast<std::uint8_t>(result);
  }
  lanes.FinishCarries();
  if (lanes.failed()) return;
  for (int i = 0; i < block.storeCount; ++i) {
    block.storePlace[block.stores[i]] = lanes.StorePlace(block.stores[i]);
    block.storeFrom[i] = block.stores[i];
  }
  block.mergeCount = 0;
  NumberBlockValues(block, codeCount);
  TakeOutRunValues(block);
  NoteLoopLanes(block);
  MarkInputsRead(block, codeCount);
  for (int i = 0; i < block.constantCount; ++i) {
    for (double& v : work.lanes[block.constantLanes[i]]) v = block.constantValues[i];
  }
  block.usable = true;
}

}  // namespace pixmuta::vm
