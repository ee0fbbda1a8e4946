#pragma once
// RunCode: the reference interpreter of an ExecCode on a Machine, and its control
// instructions. Every other executor (vm/prepared_code.h, vm/block_code.h) is held to what
// it gives: the same values, the same failures with the same messages, the same step
// counting and limit, and the same state left behind.
//
// A run starts at instruction 0 and carries out one instruction after another: a control
// code (#init, #if, #goto: vm/exec_code.h) through ControlStep, a pixel code through
// CallPixelReader when there is a reader, and any other code through ExecuteInstruction
// (vm/op_codes.h says what each does). Each instruction writes its machine's slots and
// variables at once, so a failure leaves behind what the instructions before it wrote.
// The run ends at the first empty instruction it reaches. Then, when there was at least
// one instruction and result is not null, result gets the code's value (FindCodeEnd: the
// result of the instruction before the first empty one); an empty code leaves result alone.
//
// It fails, giving 0 with the message in errorText (kErrorTextSize bytes), when an
// instruction fails; when stepping on from a filled instruction 100 leaves the array
// ("実行コードの終端が見つかりません"); once kStepLimit instructions have run, even when
// the next is empty ("実行ステップ回数が多すぎます"); and when the machine's run is stopped
// (vm/stop_request.h), looked at after every kStopCheckSteps-th instruction
// ("実行を中止しました"). A jump names an instruction of the array or fails as unsupported.
// Nothing is allocated.

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm {

constexpr long kStepLimit = 10000000;

// Runs the code from instruction 0 to its end, as above; gives 1 or 0. result and reader
// may be null.
[[nodiscard]] int RunCode(Machine& machine, const ExecCode& code, RunResult* result,
                          PixelReader* reader, char* errorText);
// Carries out the control instruction at index, moving index to the instruction to run next.
[[nodiscard]] int ControlStep(Machine& machine, const ExecCode& code, int& index, char* errorText);
// Asks the reader for the pixel instruction at index with its operands' values (numbers as
// copies) and stores its answer in the instruction's numeric result; index moves on by one.
[[nodiscard]] int CallPixelReader(Machine& machine, const ExecCode& code, int& index,
                                  PixelReader& reader, char* errorText);

}  // namespace pixmuta::vm
