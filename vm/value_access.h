#pragma once
// Resolving ValueRefs at run time: work slots, constants of the running ExecCode, variables.

#include "vm/exec_code.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::vm {

// Writable storage named by a ValueRef: a wf slot or numeric variable (number), a ws slot
// or string variable (text, kTextSize bytes); both null for constants and other tags.
struct Slot {
  double* number = nullptr;
  char* text = nullptr;
};
Slot SlotAddress(Machine& machine, ValueRef ref);
// The numeric work slot, constant or variable a ValueRef names; nullptr for any other.
const double* NumAddress(const Machine& machine, ValueRef ref, const ExecCode& code);
// Its value; 0.0 for any other ValueRef.
double NumValue(const Machine& machine, ValueRef ref, const ExecCode& code);
// Work slot, constant or variable text; nullptr for any other ValueRef.
const char* StrValue(const Machine& machine, ValueRef ref, const ExecCode& code);

}  // namespace pixmuta::vm
