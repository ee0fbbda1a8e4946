#pragma once
// Whether the three codes of a filter are pixel-independent: whether the pixels may be
// evaluated in any order, on several machines, and still give the bytes and the state of
// one machine going through them in order.
//
// A pixel runs the red, the green and the blue code in turn; each may stop at any
// instruction that can fail, and the next code runs all the same. The codes are
// independent when
// - every instruction is one whose effect depends on its operands alone (no random
//   numbers, no value stacks, no define or defunc, no clock, nothing unknown), and
// - every work slot or variable that one of the codes writes is, wherever it is read
//   (an operand, an #if condition, the value at the end), written before on every path
//   from the start of the pixel, failures included.
// Storage that no code writes is constant during the run and may be read freely; x, y,
// r, g and b count as written at the start of each pixel.
//
// Where a failure may leave something unwritten that a later code of the pixel reads,
// the codes are still independent in every pixel where no code fails: such a pixel reads
// nothing from before it. A parallel run evaluates those speculatively and evaluates in
// order again the rows where a code failed whose failures are not known to be safe.

#include <array>
#include <bitset>
#include <cstdint>

#include "filter/filter_codes.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::filter {

// One bit for every place a ValueRef can name and an instruction can write: the work
// slots wf and ws, then the numeric and the string variables.
constexpr int kNumSlotBase = 0;
constexpr int kStrSlotBase = kNumSlotBase + vm::kNumSlotCount;
constexpr int kNumVarBase = kStrSlotBase + vm::kStrSlotCount;
constexpr int kStrVarBase = kNumVarBase + vm::kNumVarCount;
constexpr int kStorageCount = kStrVarBase + vm::kStrVarCount;
using StorageSet = std::bitset<kStorageCount>;

// The storage bit a ValueRef names, or -1 for constants, NoOperand and indexes outside
// the tables.
int StorageOf(vm::ValueRef ref);

// The places an instruction may store into: its result and the operand it assigns; -1 for
// none.
std::array<int, 2> StorageWrittenBy(const vm::Instruction& instruction);

constexpr std::uint8_t kAllChannels = (1 << kChannelCount) - 1;

struct IndependenceAnalysis {
  // Independent in every pixel, whatever fails.
  bool independent = false;
  // Independent in every pixel where no code fails outside failureSafeChannels.
  bool independentWhereNoneFails = false;
  // Bit c: a failure of code c, alone or with failures of the others of these, leaves
  // nothing unwritten that the pixel reads. kAllChannels exactly when independent.
  std::uint8_t failureSafeChannels = 0;
  // Everything an instruction of the three codes may write, independent or not.
  StorageSet written;
};

// Whether the code writes every work slot it reads before reading it, on every path from
// its start: then what a slot holds when the code reads it, the code itself put there.
bool SlotsWrittenBeforeRead(const vm::ExecCode& code);

// assignedPerPixel: the storage of x, y, r, g and b. smallValues: storage that holds an
// integer of magnitude below 2^31 wherever no code writes it (the run's x, y, width, height,
// left, right, top, bottom), so that a sum or difference of two such, or of one and a
// constant as small, cannot fail.
IndependenceAnalysis AnalyseIndependence(const FilterCodes& codes,
                                         const StorageSet& assignedPerPixel,
                                         const StorageSet& smallValues = StorageSet{});

// Whether the rows are independent of each other though the pixels of a row are not, so
// that each row may run in order on one thread: the first pixel of a row, where x is
// firstX (the left edge of the selection), writes on every path, before reading it, all the
// storage of the codes that it or a later pixel of the row reads from before it. The
// conditions it can work out from firstX and the storage no code writes (which keeps the
// machine's values all the run) are followed one way only. A failure in a later pixel
// leaves what an earlier pixel of the row wrote; a failure in the first one may leave
// something the row reads unwritten.
struct RowAnalysis {
  // Independent row by row in every row where no code fails outside failureSafeChannels.
  bool independentWhereNoneFails = false;
  // Bit c: failures of code c, alone or with those of the others of these, anywhere in
  // the row, leave the row independent.
  std::uint8_t failureSafeChannels = 0;
};

// pixels: AnalyseIndependence's answer; xStorage: the storage of x, or -1.
RowAnalysis AnalyseRows(const FilterCodes& codes, const IndependenceAnalysis& pixels,
                        const StorageSet& assignedPerPixel, const vm::Machine& machine,
                        int xStorage, double firstX);

}  // namespace pixmuta::filter
