#pragma once
// The use flags of the work slots handed out while one expression is compiled. Numeric
// and string slots draw on the same flags, so no index is ever given to both.

#include <cstdint>

#include "vm/value_ref.h"

namespace pixmuta::lang {

constexpr int kWorkSlotFlagCount = 150;

struct WorkSlotMap {
  std::uint8_t flags[kWorkSlotFlagCount] = {};  // 0 free, 'U' taken
};

void ClearWorkSlots(WorkSlotMap& slots);

// A fresh slot for type 'f' (wf 1..99) or 's' (ws 1..49); 0 with a message.
[[nodiscard]] vm::ValueRef AllocWorkSlot(char type, WorkSlotMap& slots, char* errorText);

}  // namespace pixmuta::lang
