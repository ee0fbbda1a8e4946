/*
 * Pushes and pops numbers and texts by value on two separate arrays, each with its own count of
 * filled entries. Each call checks that count before moving data, so a failure only reports an
 * error.
 */
#include "vm/value_stacks.h"

#include "vm/error_text.h"
#include "vm/text_copy.h"

namespace pixmuta::vm {

int PushNum(Machine& machine, double value, char* errorText) {
  // The last element is never filled: with a size of 20, count 18 still accepts a push and 19 is
  // refused.
  if (machine.numStackCount < 0 || machine.numStackCount + 1 >= kNumStackSize) {
    SetError(errorText, "数値スタック領域が足りません");
    return 0;
  }
  machine.numStack[machine.numStackCount++] = value;
  return 1;
}

int PushStr(Machine& machine, const char* text, char* errorText) {
  if (machine.strStackCount < 0 || machine.strStackCount + 1 >= kStrStackSize) {
    SetError(errorText, "文字列スタック領域が足りません");
    return 0;
  }
  // Text beyond kMaxText bytes is cut off without an error.
  CopyText(machine.strStack[machine.strStackCount++], text);
  return 1;
}

int PopNum(Machine& machine, double* destination, char* errorText) {
  if (machine.numStackCount <= 0 || machine.numStackCount >= kNumStackSize) {
    SetError(errorText, "数値スタック領域は空です");
    return 0;
  }
  *destination = machine.numStack[--machine.numStackCount];
  return 1;
}

int PopStr(Machine& machine, char* destination, char* errorText) {
  if (machine.strStackCount <= 0 || machine.strStackCount >= kStrStackSize) {
    SetError(errorText, "文字列スタック領域は空です");
    return 0;
  }
  CopyText(destination, machine.strStack[--machine.strStackCount]);
  return 1;
}

}  // namespace pixmuta::vm
