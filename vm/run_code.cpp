#include "vm/run_code.h"

#include "vm/code_end.h"
#include "vm/error_text.h"
#include "vm/execute_instruction.h"
#include "vm/stop_request.h"

namespace pixmuta::vm {

int RunCode(Machine& machine, const ExecCode& code, RunResult* result, PixelReader* reader,
            char* errorText) {
  int index = 0;
  long steps = 0;
  while (code.code[index].code != 0 && steps < kStepLimit) {
    const std::uint16_t opCode = code.code[index].code;
    int ok = 0;
    if ((opCode & kControlBit) != 0) {
      ok = ControlStep(machine, code, index, errorText);
    } else if (reader != nullptr && opCode >= kFirstPixelCode) {
      ok = CallPixelReader(machine, code, index, *reader, errorText);
    } else {
      ok = ExecuteInstruction(machine, code, index, errorText);
    }
    if (!ok) return 0;
    ++steps;
    if (index < 0 || index >= kCodeCount) {
      // Only a filled last instruction can step past the array.
      return FailNoCodeEnd(errorText);
    }
    if (steps % kStopCheckSteps == 0 && StopRequested(machine)) return FailStopped(errorText);
  }
  if (steps >= kStepLimit) {
    SetError(errorText, "実行ステップ回数が多すぎます");
    return 0;
  }
  if (index == 0 || result == nullptr) return 1;
  ValueRef value = 0;
  if (!FindCodeEnd(code, value, errorText)) return 0;
  return FillRunResult(machine, value, *result, errorText);
}

}  // namespace pixmuta::vm
