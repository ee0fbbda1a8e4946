#pragma once
// Placing instructions into the code array of an ExecCode during code generation.

#include <cstdint>

#include "lang/work_slots.h"
#include "vm/exec_code.h"

namespace pixmuta::lang {

// The lowest index in 0..99 whose instruction is empty (not reserved), or -1 with
// "実行コード領域が足りません".
[[nodiscard]] int FindFreeInstruction(const vm::ExecCode& code, char* errorText);

// Writes code(op0, op1, op2) at the first empty index. A control instruction has result
// 0; any other gets a fresh work slot of its code's result type. 1, or 0 with a message.
[[nodiscard]] int EmitInstruction(std::uint16_t opCode, vm::ValueRef op0, vm::ValueRef op1,
                                  vm::ValueRef op2, WorkSlotMap& slots, vm::ExecCode& code,
                                  char* errorText);

}  // namespace pixmuta::lang
