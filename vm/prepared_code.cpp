/*
 * Keeps just the machine and code pointers when preparing, and runs by passing both to RunCode,
 * whose return value it hands on.
 */
#include "vm/prepared_code.h"

#include "vm/run_code.h"

namespace pixmuta::vm {

void PrepareCode(Machine& machine, const ExecCode& code, PreparedCode& prepared) {
  prepared.machine = &machine;
  prepared.code = &code;
}

int RunPrepared(const PreparedCode& prepared, RunResult* result, PixelReader* reader,
                char* errorText) {
  return RunCode(*prepared.machine, *prepared.code, result, reader, errorText);
}

}  // namespace pixmuta::vm
