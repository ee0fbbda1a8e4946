#pragma once
// One step of max and min, shared by the interpreter, the prepared executor and the block
// form so that all three agree. A value that is not a number (0/0 gives one) is taken
// wherever it stands and then kept, so max and min of a list holding one give not a
// number whatever the order of the arguments.

namespace pixmuta::vm {

inline double TakeExtreme(double m, double value, bool largest) {
  const double kept = (largest ? value > m : value < m) ? value : m;
  return value != value ? value : kept;
}

}  // namespace pixmuta::vm
