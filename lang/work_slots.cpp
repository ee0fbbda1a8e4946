/*
 * Hands out work slot indexes from one set of flags, lowest free index first. Nothing here gives
 * back a single slot; ClearWorkSlots frees them all at once.
 */
#include "lang/work_slots.h"

#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

void ClearWorkSlots(WorkSlotMap& slots) {
  for (auto& flag : slots.flags) flag = 0;
}

namespace {

// The lowest free flag in 1..last, now taken; 0 when none is free.
int TakeLowestFree(WorkSlotMap& slots, int last) {
  // Starts at 1 because 0 is the answer for none free. After a clear, requests for 'f', 's' and
  // 'f' take 1, 2 and 3.
  for (int i = 1; i <= last; ++i) {
    if (slots.flags[i] == 0) {
      slots.flags[i] = vm::kUsedFlag;
      return i;
    }
  }
  return 0;
}

}  // namespace

vm::ValueRef AllocWorkSlot(char type, WorkSlotMap& slots, char* errorText) {
  if (type == 'f') {
    const int index = TakeLowestFree(slots, vm::kNumSlotCount - 1);
    if (index == 0) vm::SetError(errorText, "数値の実行領域が足りません");
    return vm::MakeRef(vm::kNumSlotTag, index);
  }
  if (type == 's') {
    const int index = TakeLowestFree(slots, vm::kStrSlotCount - 1);
    if (index == 0) {
      vm::SetError(errorText, "文字列の実行領域が足りません");
      return 0;
    }
    return vm::MakeRef(vm::kStrSlotTag, index);
  }
  vm::SetError(errorText, "プログラムエラー");
  return 0;
}

}  // namespace pixmuta::lang
