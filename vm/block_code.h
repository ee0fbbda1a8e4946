#pragma once
// BlockCode: prepared codes that run one after another for each pixel (a filter's three
// channels), when they are straight-line numeric code, made ready to run over a block of
// pixels at a time. Every storage place the codes touch gets a lane of one value per pixel,
// and each step is applied to a whole lane, so its dispatch is paid once per block and its
// loop can be vectorised.
//
// A block gives what running the prepared codes pixel after pixel gives, or nothing: as
// soon as one pixel would take a path the block form does not cover (a failure, a value
// beyond the fast range, a pixel read outside the image), RunBlock stops and has changed
// nothing, and the caller runs that block's pixels one at a time.
//
// An if of straight-line arms (and of such ifs) runs both arms over every pixel, each
// writing lanes of its own, and then takes each place the arms write from the arm the
// pixel's condition chose. A place that one arm writes and nothing else does keeps, where
// the pixel did not run that arm, what the last pixel that did left in it (the place's
// value before the block, before the first). An arm that fails at some pixel, taken or
// not, stops the block.
//
// A loop of the codes (for, while: a condition, an #if out of the loop, a straight body and
// a #goto back) is one lane step that runs its condition and body over the pixels still in
// the loop, moving those that leave behind the others, so each pass works on a shorter run
// of lanes; the order is put back when the last has left. Step counts cannot differ: a
// straight-line code of at most 100 steps never reaches the step limit, and a block whose
// loop would take a pixel near it stops, so the prepared executor meets the limit itself.
// A loop looks at the machine's stop request (vm/stop_request.h) before every pass, and a
// block stopped so has changed nothing either.

#include <cstdint>

#include "vm/exec_code.h"
#include "vm/prepared_code.h"

namespace pixmuta::vm {

constexpr int kBlockWidth = 256;  // pixels in a block
constexpr int kBlockLanes = 128;  // storage places with a lane of their own
constexpr int kBlockInputs = 8;   // places the caller sets before each pixel
constexpr int kBlockCodes = 3;    // codes run for each pixel
constexpr int kBlockSteps = kBlockCodes * (2 * kCodeCount + 1);
constexpr int kBlockLoops = 16;  // loops of all the codes together

enum class LaneOp : std::uint8_t {
  kZero,
  kRead,  // the channel's byte at the position (a, b) of the reader's rows
  // the channel's byte at the position (a, b) of the image numbered by the lane condition
  // among the images of the reader's rows
  kReadImage,
  // the width (channel 0) or height (channel 1) of the image numbered by a
  kImageSize,
  kLoop,  // one of the loops
  // a where the lane condition holds a truth (neither 0 nor NaN), b elsewhere: the value
  // of a place after an if whose arms both ran over the whole block
  kSelect,
  // a where the lane condition holds a truth, elsewhere the value of the pixel before, the
  // first pixel's being b's first value: the value after an if of a place that only one
  // arm writes, condition holding whether the pixel ran that arm
  kCarry,
// Then those of the prepared executor.
#define PIXMUTA_FAST_NAME(name) k##name,
#include "vm/fast_operations.def"
};

struct LaneStep {
  LaneOp op = LaneOp::kCopy;
  std::uint8_t channel = 0;  // kRead, kReadImage: the channel's byte in a pixel
  std::uint8_t math = 0;     // kMath: the function's MathKind
  std::uint8_t loop = 0;     // kLoop: the loop's number in BlockCode::loops
  std::uint8_t a = 0;        // lanes of the operands and the result
  std::uint8_t b = 0;
  std::uint8_t out = 0;
  std::uint8_t condition = 0;  // kSelect, kCarry: the lane of the condition; kReadImage: the image
};

constexpr int kPowerMemoSize = 4096;

// The lowest and highest of a lane's values in the current block, when known: then none of
// them is NaN or infinite. ascending: the values are the whole numbers lo, lo+1, ..., hi in
// pixel order (a column, as x is, or x offset and clamped).
struct LaneRange {
  bool known;
  double lo;
  double hi;
  bool ascending = false;
};

constexpr int kRowSpans = 12;
constexpr int kSpanWidth = kBlockWidth + 4;

// One channel of one row of the reader's rows as numbers, for the columns first ..
// first+count-1: the bytes a block reads from that row, taken once for all its reads.
struct RowSpan {
  int row;
  int channel;
  int first;
  int count;
  double values[kSpanWidth];
};

// A power the block has computed: std::pow(base, exponent) is value.
struct PowerMemo {
  double base;
  double exponent;
  double value;
};

// A loop's steps in BlockCode::loopSteps: its condition, whose value is in the lane
// condition, then its body.
struct LaneLoop {
  std::uint16_t first = 0;
  std::uint16_t conditionCount = 0;
  std::uint16_t bodyCount = 0;
  std::uint8_t condition = 0;
  // The body writes places the pixel has not written before the loop: a pixel that does not
  // run it at least once would keep the values of the pixel before it, so the block stops.
  bool mustEnter = false;
  // The most passes a pixel may make through the body while its code is sure to stay under
  // the step limit, whatever its other loops do.
  long maxPasses = 0;
  // The lanes its steps read or write: the only ones whose pixels change places in it.
  int laneCount = 0;
  std::uint8_t lanes[kBlockLanes] = {};
};

// The block form of the codes: what PrepareBlock makes of them, which a run reads and never
// changes.
struct BlockCode {
  bool usable = false;               // every code is straight-line code the block form runs
  const Machine* machine = nullptr;  // the machine the codes are prepared for
  bool readsPixels = false;
  int stepCount = 0;
  LaneStep steps[kBlockSteps];
  int loopCount = 0;
  LaneLoop loops[kBlockLoops];
  int loopStepCount = 0;
  LaneStep loopSteps[kBlockSteps];
  int laneCount = 0;
  // The storage of each lane; null for a lane of the block's own (a result, a constant).
  const double* place[kBlockLanes] = {};
  double* storePlace[kBlockLanes] = {};  // the same, for the lanes stored back
  // Lanes loaded from their storage at the start of a block: places no code writes.
  int loadCount = 0;
  std::uint8_t loads[kBlockLanes] = {};
  // Lanes stored back when a block is done: the place of lane stores[i] gets the block's
  // last pixel's value in lane storeFrom[i] (the same lane, or one holding the same value).
  int storeCount = 0;
  std::uint8_t stores[kBlockLanes] = {};
  std::uint8_t storeFrom[kBlockLanes] = {};
  // Loads that hold the same number as another load: lane merged[i] is not loaded, and a
  // block runs only while its place holds what lane mergedInto[i] was loaded with.
  int mergeCount = 0;
  std::uint8_t merged[kBlockLanes] = {};
  std::uint8_t mergedInto[kBlockLanes] = {};
  int inputCount = 0;
  std::uint8_t inputs[kBlockInputs] = {};
  // Whether some step reads input i. When none does, only the block's last pixel's value of
  // it counts (it is stored back), and the caller need set no other.
  bool inputRead[kBlockInputs] = {};
  std::uint8_t results[kBlockCodes] = {};
  // Lanes of the block's own that start with one number in every pixel (a literal, a
  // result's lane), set in the workspace when the block form is made.
  int constantCount = 0;
  std::uint8_t constantLanes[kBlockLanes] = {};
  double constantValues[kBlockLanes] = {};
  // Steps whose operands are the run's constants alone (loads, literals, and such steps'
  // results): taken out of steps and run once over the whole width, before the first block
  // and again whenever a load's place holds another number. The lanes they write keep their
  // values from block to block.
  int runStepCount = 0;
  LaneStep runSteps[kBlockSteps];
  int runLaneCount = 0;
  std::uint8_t runLanes[kBlockLanes] = {};
  // Lanes whose first value is set from their place before each block: what a kCarry step
  // takes for the pixel before the first.
  int carriedCount = 0;
  std::uint8_t carried[kBlockLanes] = {};
};

// What running a BlockCode works in: the lanes of values and what RunBlock learns and
// remembers of them, about 390 KB. It serves the block form it was given to PrepareBlock with.
struct BlockWorkspace {
  // What the caller knows of input i's values in the current block: bounds that hold for
  // every one of them (and then none is NaN or infinite), or nothing. It saves RunBlock
  // finding them; PrepareBlock makes them all unknown.
  LaneRange inputRanges[kBlockInputs] = {};
  LaneRange ranges[kBlockLanes] = {};  // what RunBlock knows of each lane's values
  PowerMemo powers[kPowerMemoSize];    // remembered by the bits of both operands
  int spanCount = 0;                   // the spans of the current block
  RowSpan spans[kRowSpans];
  // Whether the loads and the run steps' lanes hold their values over the whole width, for
  // the numbers the loads' places held then (loadBits).
  bool runValuesReady = false;
  std::uint64_t loadBits[kBlockLanes] = {};
  alignas(64) double lanes[kBlockLanes][kBlockWidth];
};

// Makes block ready for codes[0 .. codeCount-1] run in that order for each pixel on one
// machine, with inputs[0 .. inputCount-1] (distinct numeric places, such as x, y, r, g and b)
// set before each pixel, and work ready to run it. block.usable tells whether the block form
// applies; when it does not, nothing of block but usable is meaningful. The codes must stay
// prepared as they are while block is used, and block runs only in the work it was made with.
// Allocates nothing.
void PrepareBlock(const PreparedCode* const* codes, int codeCount, double* const* inputs,
                  int inputCount, BlockCode& block, BlockWorkspace& work);

// The lane of input i, to be filled with the values of the block's pixels (only the last
// one's when block.inputRead[i] is false).
inline double* InputLane(const BlockCode& block, BlockWorkspace& work, int i) {
  return work.lanes[block.inputs[i]];
}

// For count pixels (1 .. kBlockWidth) whose inputs are in their lanes: true when every
// pixel ran as the block form covers, the machine then holding what the codes leave after
// the last pixel and ResultLane holding each code's results; false, with nothing changed but
// the workspace, otherwise, and when the machine's run was stopped. rows: the reader's rows,
// or null when there are none (a block that reads pixels then gives false).
[[nodiscard]] bool RunBlock(const BlockCode& block, BlockWorkspace& work, int count,
                            const PixelRows* rows);

// What RunPreparedNumber gives code c of each pixel in number, or 0 for a code that leaves
// number alone (an empty code). Meaningful after RunBlock gave true.
inline const double* ResultLane(const BlockCode& block, const BlockWorkspace& work, int c) {
  return work.lanes[block.results[c]];
}

}  // namespace pixmuta::vm
