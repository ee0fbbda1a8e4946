#pragma once
// What differs between two machines or two run results, field by field: numbers by their
// bits (so NaN and -0 count), texts and names over their whole buffers. An empty answer
// means identical.

#include <string>

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm::test {

std::string MachineDifference(const Machine& expected, const Machine& actual);
std::string ResultDifference(const RunResult& expected, const RunResult& actual);

}  // namespace pixmuta::vm::test
