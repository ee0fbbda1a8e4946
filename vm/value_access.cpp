/*
 * Turns a ValueRef into the storage behind it by switching on its tag and checking its index
 * against that table's size. SlotAddress gives writable storage, while NumAddress and StrValue
 * also reach the constants in code, read-only. A tag of the wrong type or an index out of range
 * yields null, which NumValue turns into 0.0.
 */
#include "vm/value_access.h"

namespace pixmuta::vm {

// 0x8003 splits into tag 0x8000 and index 3, so number points at numVars[3].value and text stays
// null.
Slot SlotAddress(Machine& machine, ValueRef ref) {
  const int index = IndexOf(ref);
  Slot slot;
  switch (TagOf(ref)) {
    case kNumSlotTag:
      if (index < kNumSlotCount) slot.number = &machine.wf[index];
      break;
    case kStrSlotTag:
      if (index < kStrSlotCount) slot.text = machine.ws[index];
      break;
    case kNumVarTag:
      if (index < kNumVarCount) slot.number = &machine.numVars[index].value;
      break;
    case kStrVarTag:
      if (index < kStrVarCount) slot.text = machine.strVars[index].value;
      break;
    default: break;
  }
  return slot;
}

const double* NumAddress(const Machine& machine, ValueRef ref, const ExecCode& code) {
  const int index = IndexOf(ref);
  switch (TagOf(ref)) {
    case kNumSlotTag: return index < kNumSlotCount ? &machine.wf[index] : nullptr;
    case kNumConstTag: return index < kNumConstCount ? &code.numConsts[index].value : nullptr;
    case kNumVarTag: return index < kNumVarCount ? &machine.numVars[index].value : nullptr;
    default: return nullptr;
  }
}

// A stored 0.0 and an unresolved ref look alike here; NumAddress tells them apart.
double NumValue(const Machine& machine, ValueRef ref, const ExecCode& code) {
  const double* value = NumAddress(machine, ref, code);
  return value != nullptr ? *value : 0.0;
}

const char* StrValue(const Machine& machine, ValueRef ref, const ExecCode& code) {
  const int index = IndexOf(ref);
  switch (TagOf(ref)) {
    case kStrSlotTag: return index < kStrSlotCount ? machine.ws[index] : nullptr;
    case kStrConstTag: return index < kStrConstCount ? code.strConsts[index].text : nullptr;
    case kStrVarTag: return index < kStrVarCount ? machine.strVars[index].value : nullptr;
    default: return nullptr;
  }
}

}  // namespace pixmuta::vm
