#include "block_diff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "machine_difference.h"
#include "rows_pixel_reader.h"
#include "vm/block_code.h"
#include "vm/error_text.h"
#include "vm/name_tables.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"

namespace pixmuta::vm::test {
namespace {

// Null when the name is not found; the error text is dropped. The pointer leads into this
// machine's own table, so a copy of the machine needs its own lookup.
double* Variable(Machine& machine, const char* name) {
  char errorText[kErrorTextSize];
  const ValueRef ref = FindNumVar(machine, name, errorText);
  return ref != 0 ? &machine.numVars[IndexOf(ref)].value : nullptr;
}

// The lookups are dereferenced unchecked, which holds because RunBlocksBothWays has found every
// one of these names before the first block runs.
void SetPixel(Machine& machine, int x, int y) {
  *Variable(machine, "x") = x;
  *Variable(machine, "y") = y;
  *Variable(machine, "r") = RowsByte(x, y, 2);
  *Variable(machine, "g") = RowsByte(x, y, 1);
  *Variable(machine, "b") = RowsByte(x, y, 0);
}

std::string Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return std::to_string(bits);
}

// What the filter row takes each code's value to be: its success flag and the number,
// 0 when the code fails.
struct Values {
  int ok[kBlockCodes] = {};
  double number[kBlockCodes] = {};
};

// One text serves both for comparing and for the mismatch message. A single code that succeeded
// with 0 gives "1:0 ".
std::string Describe(const Values& v, int codeCount) {
  std::string text;
  for (int c = 0; c < codeCount; ++c) {
    text += std::to_string(v.ok[c]) + ":" + Bits(v.number[c]) + " ";
  }
  return text;
}

struct Sides {
  std::unique_ptr<Machine> reference;
  std::unique_ptr<Machine> blocks;
  PreparedCode prepared[kBlockCodes];
  std::unique_ptr<BlockCode> block = std::make_unique<BlockCode>();
  std::unique_ptr<BlockWorkspace> work = std::make_unique<BlockWorkspace>();
  RowsPixelReader reader;
};

// One block of pixels both ways; false when the block form refused it.
bool RunOneBlock(Sides& sides, const std::vector<const ExecCode*>& codes, int left, int y,
                 std::string& mismatch) {
  const int codeCount = static_cast<int>(codes.size());
  const int count = std::min(kBlockWidth, kRowsWidth - left);
  Machine& a = *sides.reference;
  Machine& b = *sides.blocks;
  const BlockCode& block = *sides.block;
  BlockWorkspace& work = *sides.work;
  char errorText[kErrorTextSize];
  std::vector<Values> expected(count);
  for (int i = 0; i < count; ++i) {
    SetPixel(a, left + i, y);
    for (int c = 0; c < codeCount; ++c) {
      RunResult result;
      result.number = 0;
      expected[i].ok[c] = RunCode(a, *codes[c], &result, &sides.reader, errorText);
      expected[i].number[c] = expected[i].ok[c] ? result.number : 0.0;
    }
  }
  const auto before = std::make_unique<Machine>(b);
  // The inputs as the filter row gives them: x ascending, y the same for the block, the
  // bytes in [0, 255], and an input no step reads set only for the last pixel (NaN before,
  // which would show if it were read).
  for (int i = 0; i < count; ++i) {
    const double values[5] = {double(left + i), double(y), double(RowsByte(left + i, y, 2)),
                              double(RowsByte(left + i, y, 1)), double(RowsByte(left + i, y, 0))};
    for (int input = 0; input < 5; ++input) {
      const bool set = block.inputRead[input] || i == count - 1;
      InputLane(block, work, input)[i] = set ? values[input] : std::nan("");
    }
  }
  work.inputRanges[0] = LaneRange{true, double(left), double(left + count - 1), true};
  work.inputRanges[1] = LaneRange{true, double(y), double(y)};
  for (int input = 2; input < 5; ++input) work.inputRanges[input] = LaneRange{true, 0.0, 255.0};
  std::vector<Values> actual(count);
  const bool done = RunBlock(block, work, count, sides.reader.Rows());
  if (done) {
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < codeCount; ++c) {
        actual[i].ok[c] = 1;
        actual[i].number[c] = ResultLane(block, work, c)[i];
      }
    }
  } else {
    const std::string changed = MachineDifference(*before, b);
    if (!changed.empty()) mismatch = "a refused block changed the machine:\n" + changed;
    for (int i = 0; i < count; ++i) {
      SetPixel(b, left + i, y);
      for (int c = 0; c < codeCount; ++c) {
        double number = 0.0;
        actual[i].ok[c] = RunPreparedNumber(sides.prepared[c], &sides.reader, number, errorText);
        actual[i].number[c] = actual[i].ok[c] ? number : 0.0;
      }
    }
  }
  for (int i = 0; i < count && mismatch.empty(); ++i) {
    if (Describe(expected[i], codeCount) != Describe(actual[i], codeCount)) {
      mismatch = "pixel " + std::to_string(left + i) + ", " + std::to_string(y) + ": " +
                 Describe(expected[i], codeCount) + "expected, " + Describe(actual[i], codeCount) +
                 "given\n";
    }
  }
  if (mismatch.empty()) mismatch = MachineDifference(a, b);
  return done;
}

}  // namespace

BlockOutcome RunBlocksBothWays(const Machine& start, const std::vector<const ExecCode*>& codes) {
  BlockOutcome outcome;
  const int codeCount = static_cast<int>(codes.size());
  if (codeCount > kBlockCodes) return outcome;
  Sides sides;
  sides.reference = std::make_unique<Machine>(start);
  Machine& reference = *sides.reference;
  const char* const names[] = {"x", "y", "r", "g", "b", "width", "height"};
  for (const char* name : names) {
    if (Variable(reference, name) == nullptr) return outcome;
  }
  *Variable(reference, "width") = kRowsWidth;
  *Variable(reference, "height") = kRowsHeight;
  sides.blocks = std::make_unique<Machine>(reference);
  const PreparedCode* channels[kBlockCodes] = {};
  for (int c = 0; c < codeCount; ++c) {
    PrepareCode(*sides.blocks, *codes[c], sides.prepared[c]);
    channels[c] = &sides.prepared[c];
  }
  double* inputs[5];
  for (int i = 0; i < 5; ++i) inputs[i] = Variable(*sides.blocks, names[i]);
  PrepareBlock(channels, codeCount, inputs, 5, *sides.block, *sides.work);
  if (!sides.block->usable) return outcome;
  outcome.path = BlockPath::kBlocks;
  outcome.loops = sides.block->loopCount;
  for (int y = 0; y < kRowsHeight; ++y) {
    for (int left = 0; left < kRowsWidth; left += kBlockWidth) {
      if (!RunOneBlock(sides, codes, left, y, outcome.mismatch)) {
        outcome.path = BlockPath::kSomePixels;
        ++outcome.refusedBlocks;
      }
      if (!outcome.mismatch.empty()) {
        outcome.mismatch =
            "block at " + std::to_string(left) + ", " + std::to_string(y) + ": " + outcome.mismatch;
        return outcome;
      }
    }
  }
  return outcome;
}

}  // namespace pixmuta::vm::test
