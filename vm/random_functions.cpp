// rand and srand.
#include "vm/builtins.h"
#include "vm/error_text.h"
#include "vm/integer_conversion.h"
#include "vm/random.h"

namespace pixmuta::vm {

// NextRandom gives 0 to 32767, so the result runs from 0 to 1 with both ends possible.
int Rand(const Operation& op) {
  *op.number = NextRandom(op.machine.randState) / 32767.0;
  return 1;
}

int Srand(const Operation& op) {
  const double x = op.Num(0);
  const std::int32_t n = ToInt32(x);
  // A refused seed returns before randState is touched, and the sequence goes on.
  if (!FitsInt64(x) || n < 0 || n >= 10000) {
    SetError(op.errorText, "srandの引数は0～9999の範囲内です");
    return 0;
  }
  op.machine.randState = static_cast<std::uint32_t>(n);
  *op.number = n;
  return 1;
}

}  // namespace pixmuta::vm
