/*
 * Turns a finished run into its answer: FindCodeEnd picks the ref of the slot holding the value,
 * and FillRunResult reads that slot out of the machine.
 */
#include "vm/code_end.h"

#include <cstring>

#include "vm/error_text.h"

namespace pixmuta::vm {

namespace {

constexpr int kLastValueIndex = kCodeCount - 2;  // 99

}  // namespace

// The search starts at 1 because the value comes from the instruction before: with 0 and 1 filled
// and 2 empty, it is the result of 1.
int FindCodeEnd(const ExecCode& code, ValueRef& value, char* errorText) {
  for (int i = 1; i <= kLastValueIndex; ++i) {
    if (code.code[i].code == 0) {
      value = code.code[i - 1].result;
      return 1;
    }
  }
  return FailNoCodeEnd(errorText);
}

int FillRunResult(const Machine& machine, ValueRef ref, RunResult& result, char* errorText) {
  const int index = IndexOf(ref);
  result.type = TagOf(ref);
  // Both values are cleared first, so a ref of any other tag succeeds with 0.0 and an empty text.
  result.number = 0.0;
  result.text[0] = '\0';
  if (TagOf(ref) == kNumSlotTag) {
    if (index >= kNumSlotCount) return FailUnsupported(errorText);
    result.number = machine.wf[index];
  } else if (TagOf(ref) == kStrSlotTag) {
    if (index >= kStrSlotCount) return FailUnsupported(errorText);
    std::strncpy(result.text, machine.ws[index], kMaxText);
    // strncpy adds no NUL when the slot holds 200 bytes or more.
    result.text[kMaxText] = '\0';
  }
  return 1;
}

}  // namespace pixmuta::vm
