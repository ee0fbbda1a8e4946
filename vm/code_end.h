#pragma once
// The value of a code array: the result of the instruction before the first empty one.

#include "vm/exec_code.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::vm {

// Looks at indexes 1..99; 1 and the result of the instruction before the first empty
// one, or 0 with "実行コードの終端が見つかりません" when none of them is empty.
[[nodiscard]] int FindCodeEnd(const ExecCode& code, ValueRef& value, char* errorText);

// Copies the value named by ref into the result; a slot outside wf or ws is refused.
[[nodiscard]] int FillRunResult(const Machine& machine, ValueRef ref, RunResult& result,
                                char* errorText);

}  // namespace pixmuta::vm
