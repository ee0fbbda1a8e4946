#include "filter/row_reach.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "filter/pixel_independence.h"
#include "vm/instruction_table.h"

namespace pixmuta::filter {
namespace {

using vm::ExecCode;
using vm::Instruction;
using vm::ValueRef;

// What a place may hold: nothing known yet, y plus an offset in [lo, hi], or anything.
struct Offsets {
  enum Kind { kNone, kRow, kAny } kind = kNone;
  double lo = 0.0;
  double hi = 0.0;
};

constexpr Offsets kAnyValue{Offsets::kAny, 0.0, 0.0};

Offsets Joined(const Offsets& a, const Offsets& b) {
  if (a.kind == Offsets::kNone) return b;
  if (b.kind == Offsets::kNone) return a;
  if (a.kind == Offsets::kAny || b.kind == Offsets::kAny) return kAnyValue;
  return Offsets{Offsets::kRow, std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// Past the largest reach the range is no use; so it also stops growing round a loop.
Offsets Shifted(const Offsets& a, double by) {
  if (a.kind != Offsets::kRow) return a;
  const Offsets shifted{Offsets::kRow, a.lo + by, a.hi + by};
  if (!(std::fabs(shifted.lo) <= kMaxRowReach && std::fabs(shifted.hi) <= kMaxRowReach)) {
    return kAnyValue;
  }
  return shifted;
}

bool IsNumberConstant(ValueRef ref) { return vm::TagOf(ref) == vm::kNumConstTag; }

bool IsWorkSlot(int storage) { return storage >= 0 && storage < kNumVarBase; }

// Whether the code writes every work slot it reads before reading it, on every path from
// its start: then what a slot holds when the code reads it, the code itself put there.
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

class Follower {
 public:
  // Follows codes 0 .. last: what the last of them may find in each place, given that it
  // reads nothing the pixel has not written (the independence analysis holds to that).
  // ownSlots: the last code writes every work slot before it reads it, so only its own
  // writes of them count; otherwise every code's do.
  Follower(const FilterCodes& codes, int last, int yStorage, bool ownSlots)
      : codes_(codes), last_(last), ownSlots_(ownSlots) {
    // A place none of them writes holds one value for the whole run: a fixed row, not y.
    for (auto& place : places_) place = kAnyValue;
    for (int c = 0; c <= last_; ++c) {
      for (const Instruction& instruction : codes_[std::size_t(c)].code) {
        if (instruction.code == 0) continue;
        for (int storage : Written(instruction)) {
          if (Counts(c, storage)) places_[std::size_t(storage)] = Offsets{};
        }
      }
    }
    // y + 0 at the start of every pixel; what the codes store in y joins it.
    if (yStorage >= 0 && yStorage < kStorageCount) {
      places_[std::size_t(yStorage)] = Offsets{Offsets::kRow};
    }
  }

  // Every place takes what each of its writers may store, until nothing changes; each
  // place only widens, and a range wider than the reach becomes anything.
  void Settle() {
    for (bool changed = true; changed;) {
      changed = false;
      for (int c = 0; c <= last_; ++c) {
        const ExecCode& code = codes_[std::size_t(c)];
        for (const Instruction& instruction : code.code) {
          if (instruction.code == 0) continue;
          const Offsets value = Stored(code, instruction);
          for (int storage : Written(instruction)) {
            if (!Counts(c, storage)) continue;
            Offsets& place = places_[std::size_t(storage)];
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

  // The rows the last code's reads reach, added to reach.
  void Reach(RowReach& reach) const {
    {
      for (const Instruction& instruction : codes_[std::size_t(last_)].code) {
        const vm::InstructionRow* row = vm::FindInstruction(instruction.code);
        if (row == nullptr || !row->Has(vm::kReadsPixels)) continue;
        if (instruction.operands[0] == 0 || instruction.operands[1] == 0) {
          reach = RowReach{};
          return;
        }
        const Offsets rows = Of(instruction.operands[1]);
        if (rows.kind != Offsets::kRow) {
          reach = RowReach{};
          return;
        }
        // Truncated toward zero, y + d lies in the rows y + floor(d) .. y + ceil(d).
        reach.above = std::max(reach.above, -static_cast<int>(std::floor(rows.lo)));
        reach.below = std::max(reach.below, static_cast<int>(std::ceil(rows.hi)));
      }
    }
  }

 private:
  // Whether a write of code c to the storage is one the last code may find.
  bool Counts(int c, int storage) const {
    if (storage < 0) return false;
    return c == last_ || !ownSlots_ || !IsWorkSlot(storage);
  }

  // The places an instruction may store into: its result and the operand it assigns.
  static std::array<int, 2> Written(const Instruction& instruction) {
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

  Offsets Of(ValueRef ref) const {
    const int storage = StorageOf(ref);
    if (storage >= 0) return places_[std::size_t(storage)];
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
  Offsets Stored(const ExecCode& code, const Instruction& instruction) const {
    const ValueRef a = instruction.operands[0];
    const ValueRef b = instruction.operands[1];
    double constant = 0.0;
    switch (instruction.code) {
      case vm::kAddCode:
        if (Constant(code, b, constant)) return Shifted(Of(a), constant);
        if (Constant(code, a, constant)) return Shifted(Of(b), constant);
        return kAnyValue;
      case vm::kSubCode:
        if (Constant(code, b, constant)) return Shifted(Of(a), -constant);
        return kAnyValue;
      case vm::kAssignCode:
      case vm::kUnaryPlusCode: return Of(b);
      case vm::kCopyNumCode: return Of(a);
      default: return kAnyValue;
    }
  }

  const FilterCodes& codes_;
  const int last_;
  const bool ownSlots_;
  std::array<Offsets, kStorageCount> places_;
};

}  // namespace

RowReach AnalyseRowReach(const FilterCodes& codes, int yStorage) {
  RowReach reach;
  reach.bounded = true;
  for (int c = kRedChannel; c <= kBlueChannel && reach.bounded; ++c) {
    Follower follower(codes, c, yStorage, SlotsWrittenBeforeRead(codes[std::size_t(c)]));
    follower.Settle();
    follower.Reach(reach);
  }
  return reach;
}

}  // namespace pixmuta::filter
