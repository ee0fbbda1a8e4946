#include "filter/row_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "filter/pixel_independence.h"
#include "vm/instruction_table.h"

namespace pixmuta::filter {
namespace {

using vm::ExecCode;
using vm::Instruction;
using vm::ValueRef;

// What a place may hold: nothing known yet, or y plus an offset in [lo, hi], either end
// possibly infinite (anything at all is the whole line).
struct Offsets {
  enum Kind { kNone, kRow } kind = kNone;
  double lo = 0.0;
  double hi = 0.0;
};

constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr Offsets kAnyValue{Offsets::kRow, -kInfinite, kInfinite};
// Past the largest reach an end is no use; it is held there so that a range growing round a
// loop settles.
constexpr double kBeyond = kMaxRowReach + 1;

double Held(double end, double infinite) {
  if (end > kBeyond) return infinite > 0 ? kInfinite : kBeyond;
  if (end < -kBeyond) return infinite < 0 ? -kInfinite : -kBeyond;
  return end;
}

Offsets Range(double lo, double hi) {
  return Offsets{Offsets::kRow, Held(lo, -kInfinite), Held(hi, kInfinite)};
}

Offsets Joined(const Offsets& a, const Offsets& b) {
  if (a.kind == Offsets::kNone) return b;
  if (b.kind == Offsets::kNone) return a;
  return Offsets{Offsets::kRow, std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Offsets Shifted(const Offsets& a, double by) {
  if (a.kind != Offsets::kRow) return a;
  return Range(a.lo + by, a.hi + by);
}

// The larger (or smaller) of two values, each y plus an offset in its range.
Offsets Larger(const Offsets& a, const Offsets& b) {
  if (a.kind == Offsets::kNone || b.kind == Offsets::kNone) return Offsets{};
  return Range(std::max(a.lo, b.lo), std::max(a.hi, b.hi));
}
Offsets Smaller(const Offsets& a, const Offsets& b) {
  if (a.kind == Offsets::kNone || b.kind == Offsets::kNone) return Offsets{};
  return Range(std::min(a.lo, b.lo), std::min(a.hi, b.hi));
}

bool Bounded(const Offsets& a) {
  return a.kind == Offsets::kRow && a.lo >= -kMaxRowReach && a.hi <= kMaxRowReach;
}

bool IsNumberConstant(ValueRef ref) { return vm::TagOf(ref) == vm::kNumConstTag; }

bool IsWorkSlot(int storage) { return storage >= 0 && storage < kNumVarBase; }

class Follower {
 public:
  // Follows the three codes: what each may find in each place, given that a code reads
  // nothing the pixel has not written (the independence analysis holds to that). When every
  // code writes each work slot before it reads it, each code's slots are places of their
  // own; otherwise a slot is one place for all three.
  Follower(const FilterCodes& codes, const RowVariables& rows) : codes_(codes) {
    ownSlots_ = true;
    for (const ExecCode& code : codes_) ownSlots_ = ownSlots_ && SlotsWrittenBeforeRead(code);
    // A place none of them writes holds one value for the whole run: a fixed row, not y.
    for (auto& place : places_) place = kAnyValue;
    for (int c = 0; c < kChannelCount; ++c) {
      for (const Instruction& instruction : codes_[std::size_t(c)].code) {
        if (instruction.code == 0) continue;
        for (int storage : StorageWrittenBy(instruction)) {
          if (storage >= 0) places_[Key(c, storage)] = Offsets{};
        }
      }
    }
    // y + 0 at the start of every pixel; what the codes store in y joins it. height is
    // more than y, bottom no less, whatever the row; top is 0, no more than y.
    const auto start = [this](int storage, Offsets offsets) {
      if (storage >= 0 && storage < kStorageCount) places_[std::size_t(storage)] = offsets;
    };
    start(rows.height, Range(1, kInfinite));
    start(rows.bottom, Range(0, kInfinite));
    start(rows.top, Range(-kInfinite, 0));
    start(rows.y, Offsets{Offsets::kRow});
  }

  // Every place takes what each of its writers may store, until nothing changes; each
  // place only widens, and a range wider than the reach becomes anything.
  void Settle() {
    for (bool changed = true; changed;) {
      changed = false;
      for (int c = 0; c < kChannelCount; ++c) {
        const ExecCode& code = codes_[std::size_t(c)];
        for (const Instruction& instruction : code.code) {
          if (instruction.code == 0) continue;
          const Offsets value = Stored(c, instruction);
          for (int storage : StorageWrittenBy(instruction)) {
            if (storage < 0) continue;
            Offsets& place = places_[Key(c, storage)];
            const Offsets wider = Joined(place, value);
            if (wider.kind != place.kind || wider.lo != place.lo || wider.hi != place.hi) {
              place = wider;
              changed = true;
            }
          }
        }
      }
    }
  }

  // The rows the codes' reads reach.
  RowReach Reach() const {
    RowReach reach;
    reach.bounded = true;
    for (int c = 0; c < kChannelCount; ++c) {
      for (const Instruction& instruction : codes_[std::size_t(c)].code) {
        const vm::InstructionRow* row = vm::FindInstruction(instruction.code);
        if (row == nullptr || !row->Has(vm::kReadsPixels)) continue;
        if (instruction.operands[0] == 0 || instruction.operands[1] == 0) return RowReach{};
        const Offsets rows = Of(c, instruction.operands[1]);
        if (!Bounded(rows)) return RowReach{};
        // Truncated toward zero, y + d lies in the rows y + floor(d) .. y + ceil(d).
        reach.above = std::max(reach.above, -static_cast<int>(std::floor(rows.lo)));
        reach.below = std::max(reach.below, static_cast<int>(std::ceil(rows.hi)));
      }
    }
    return reach;
  }

 private:
  // The place of code c's storage: its own work slot, or the one place of a variable.
  std::size_t Key(int c, int storage) const {
    if (ownSlots_ && IsWorkSlot(storage)) return std::size_t((c + 1) * kStorageCount + storage);
    return std::size_t(storage);
  }

  // A constant c is y plus c - y, which is at most c.
  Offsets Of(int c, ValueRef ref) const {
    const int storage = StorageOf(ref);
    if (storage >= 0) return places_[Key(c, storage)];
    double constant = 0.0;
    if (Constant(codes_[std::size_t(c)], ref, constant)) return Range(-kInfinite, constant);
    return kAnyValue;
  }

  bool Constant(const ExecCode& code, ValueRef ref, double& value) const {
    if (!IsNumberConstant(ref)) return false;
    const int index = vm::IndexOf(ref);
    if (index <= 0 || index >= vm::kNumConstCount) return false;
    value = code.numConsts[std::size_t(index)].value;
    return std::isfinite(value);
  }

  // What the instruction stores, as far as the rows go.
  Offsets Stored(int c, const Instruction& instruction) const {
    const ExecCode& code = codes_[std::size_t(c)];
    const ValueRef a = instruction.operands[0];
    const ValueRef b = instruction.operands[1];
    double constant = 0.0;
    switch (instruction.code) {
      case vm::kAddCode:
        if (Constant(code, b, constant)) return Shifted(Of(c, a), constant);
        if (Constant(code, a, constant)) return Shifted(Of(c, b), constant);
        return kAnyValue;
      case vm::kSubCode:
        if (Constant(code, b, constant)) return Shifted(Of(c, a), -constant);
        return kAnyValue;
      case vm::kAssignCode:
      case vm::kUnaryPlusCode: return Of(c, b);
      case vm::kCopyNumCode: return Of(c, a);
      case vm::kMaxCode:
      case vm::kMinCode: {
        Offsets value = Of(c, a);
        for (int k = 1; k < 5 && instruction.operands[k] != 0; ++k) {
          const Offsets next = Of(c, instruction.operands[k]);
          value = instruction.code == vm::kMaxCode ? Larger(value, next) : Smaller(value, next);
        }
        return value;
      }
      default: return kAnyValue;
    }
  }

  const FilterCodes& codes_;
  bool ownSlots_ = false;
  // The variables, then each code's own work slots.
  std::array<Offsets, (kChannelCount + 1) * kStorageCount> places_;
};

}  // namespace

RowReach AnalyseRowReach(const FilterCodes& codes, const RowVariables& rows) {
  // The places are too many for a thread's stack.
  const auto follower = std::make_unique<Follower>(codes, rows);
  follower->Settle();
  return follower->Reach();
}

}  // namespace pixmuta::filter
