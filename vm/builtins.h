#pragma once
// The built-in operations that ExecuteInstruction dispatches to, one group per file.
// Each returns nonzero on success; on failure errorText holds the message.

#include "vm/math_value.h"
#include "vm/operation.h"

namespace pixmuta::vm {

// copy_operations.cpp: the output operator @
int CopyNumber(const Operation& op);
int CopyString(const Operation& op);
int CopyNothing(const Operation& op);

// numeric_ops.cpp. operation is one of + - * / % ^ (checked_arith.h).
enum class Comparison {
#define PIXMUTA_FAST_UNARY(name, operand)
#define PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name)
#define PIXMUTA_FAST_COMPARISON(name, op) k##name,
#include "vm/fast_operations.def"
};
int Arith(const Operation& op, char operation);
int UnaryPlus(const Operation& op);
int Negate(const Operation& op);
int PostStep(const Operation& op, char operation);  // v++ and v--
int PreStep(const Operation& op, char operation);   // ++v and --v
int ArithAssign(const Operation& op, char operation);
int Assign(const Operation& op);
int Factorial(const Operation& op);
int CompareNumbers(const Operation& op, Comparison comparison);
int CompareStrings(const Operation& op, Comparison comparison);
int Not(const Operation& op);
int StrNot(const Operation& op);
int AndAlso(const Operation& op);
int OrElse(const Operation& op);

// math_functions.cpp (MathKind: vm/math_value.h)
int MathFunction(const Operation& op, MathKind kind);
int Hypot(const Operation& op);
int Extreme(const Operation& op, bool largest);      // max and min
int Bitwise(const Operation& op, char combination);  // '&', '|' or '^'

// random_functions.cpp
int Rand(const Operation& op);
int Srand(const Operation& op);

// string_functions.cpp
int StringArithOp(const Operation& op, char operation);
int StringArithAssign(const Operation& op, char operation);
int StringAssign(const Operation& op);
int Strcmp(const Operation& op);
int Strlen(const Operation& op);
int Strstr(const Operation& op);
int ChangeCase(const Operation& op, bool upper);
int Strrev(const Operation& op);
int Atof(const Operation& op);
int Fcvt(const Operation& op);
int FcvtDigits(const Operation& op);
int Getstr(const Operation& op);

// date_functions.cpp
int Getdate(const Operation& op);
int Gettime(const Operation& op);
int Getwday(const Operation& op);

// stack_functions.cpp
int PushNumber(const Operation& op);
int PushString(const Operation& op);
int Fpop(const Operation& op);
int Spop(const Operation& op);
int PopNumberInto(const Operation& op);
int PopStringInto(const Operation& op);

// definitions.cpp
int DefineNumber(const Operation& op);
int DefineString(const Operation& op);
int Defunc(const Operation& op);

}  // namespace pixmuta::vm
