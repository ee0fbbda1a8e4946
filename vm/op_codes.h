#pragma once
// The operation numbers that executable code carries for the built-in operators and
// functions (the codes of the operator table), each with what it does. A, B and C are the
// instruction's operands 0, 1 and 2 and R its result slot; "A := ..." stores into the
// variable operand A names (and "B := ..." into B's). Arithmetic is checked as vm/checked_arith.h
// says, and a text result is cut to the slot's size. Comparisons give 1 or 0.

#include <cstdint>

namespace pixmuta::vm {

enum OpCode : std::uint16_t {
  // Arithmetic and assignment
  kAddCode = 100,           // R := A + B (also a--b as a + -b)
  kUnaryPlusCode = 101,     // R := B (+b: A is empty)
  kStrAddCode = 102,        // R := A .. B: the texts joined
  kPostIncCode = 110,       // R := A; A := A + 1
  kPreIncCode = 111,        // B := B + 1; R := B
  kAddAssignCode = 120,     // A := A + B; R := A
  kStrAddAssignCode = 121,  // A := A .. B; R := A (also strcat)
  kSubCode = 200,           // R := A - B
  kNegateCode = 201,        // R := -B
  kStrSubCode = 202,        // R := A with every occurrence of B removed
  kPostDecCode = 210,       // R := A; A := A - 1
  kPreDecCode = 211,        // B := B - 1; R := B
  kSubAssignCode = 220,     // A := A - B; R := A
  kStrSubAssignCode = 221,  // A := A with every B removed; R := A
  kMulCode = 300,           // R := A * B
  kMulAssignCode = 310,     // A := A * B; R := A
  kDivCode = 400,           // R := A / B
  kDivAssignCode = 410,     // A := A / B; R := A
  kModCode = 500,           // R := A % B
  kModAssignCode = 510,     // A := A % B; R := A
  kPowCode = 600,           // R := A ^ B
  kPowAssignCode = 610,     // A := A ^ B; R := A
  kAssignCode = 900,        // A := B; R := A
  kStrAssignCode = 901,     // A := B; R := A (also strcpy)
  kFactorialCode = 1000,    // R := A! (1 * 2 * ... up to A)

  // Comparison and logic
  kGreaterCode = 700,          // R := A > B (1 or 0)
  kStrGreaterCode = 701,       // R := strcmp(A, B) > 0
  kGreaterEqualCode = 710,     // R := A >= B
  kStrGreaterEqualCode = 711,  // R := strcmp(A, B) >= 0
  kLessCode = 800,             // R := A < B
  kStrLessCode = 801,          // R := strcmp(A, B) < 0
  kLessEqualCode = 810,        // R := A <= B
  kStrLessEqualCode = 811,     // R := strcmp(A, B) <= 0
  kEqualCode = 910,            // R := A == B
  kStrEqualCode = 911,         // R := strcmp(A, B) == 0
  kNotCode = 1001,             // R := B == 0
  kStrNotCode = 1002,          // R := B is the empty text
  kNotEqualCode = 1010,        // R := A != B
  kStrNotEqualCode = 1011,     // R := strcmp(A, B) != 0
  kAndAlsoCode = 1100,         // R := A != 0 and B != 0 (both operands already computed)
  kOrElseCode = 1200,          // R := A != 0 or B != 0 (both operands already computed)

  // Output operator @
  kCopyNumCode = 1300,      // R := A: a value copied into a slot of its own
  kCopyStrCode = 1310,      // R := A, a text
  kCopyNothingCode = 1320,  // R := 0: the copy of an empty operand

  // Functions
  kAbsCode = 10000,          // R := |A|
  kAcosCode = 10001,         // R := acos(A)
  kAsinCode = 10002,         // R := asin(A)
  kAtanCode = 10003,         // R := atan(A)
  kAtofCode = 10004,         // R := the decimal number A begins with, or 0
  kBitAndCode = 10005,       // R := int32(A) & int32(B)
  kCeilCode = 12000,         // R := ceil(A)
  kCosCode = 12001,          // R := cos(A)
  kCoshCode = 12002,         // R := cosh(A)
  kDefineNumCode = 13003,    // the numeric variable named A := B; R := 1
  kDefineStrCode = 13004,    // the text variable named A := B; R := 1
  kDefuncCode = 13005,       // the macro named A := the body B; R := 1
  kExpCode = 14001,          // R := exp(A)
  kFcvtCode = 15001,         // R := A as "%.20lf"
  kFcvtDigitsCode = 15002,   // R := A as "%.20lf" cut to B digits after the point
  kFloorCode = 15003,        // R := floor(A)
  kFpopCode = 15004,         // R := the number popped from the number stack
  kGetdateCode = 16001,      // R := today's date as a text
  kGetstrCode = 16002,       // R := the bytes B .. C of A
  kGettimeCode = 16003,      // R := the time of day as a text
  kGetwdayCode = 16004,      // R := the day of the week as a text
  kHypotCode = 17000,        // R := (A ^ 2 + B ^ 2) ^ 0.5
  kLogCode = 21000,          // R := log(A)
  kLog2Code = 21001,         // R := log2(A)
  kLog10Code = 21002,        // R := log10(A)
  kMaxCode = 22001,          // R := the largest of A, B, C, ... (up to five operands)
  kMinCode = 22002,          // R := the smallest of A, B, C, ... (up to five operands)
  kModFunctionCode = 22003,  // R := A % B (mod)
  kModfCode = 22004,         // R := the fractional part of A
  kBitOrCode = 24001,        // R := int32(A) | int32(B)
  kPowFunctionCode = 25001,  // R := A ^ B (pow)
  kPopNumVarCode = 25002,    // R := A; A := the number popped
  kPopStrVarCode = 25003,    // R := A; A := the text popped
  kPushNumCode = 25004,      // push A on the number stack; R := A
  kPushStrCode = 25005,      // push A on the text stack; R := A
  kRandCode = 27000,         // R := the next random number / 32767
  kSinCode = 28001,          // R := sin(A)
  kSinhCode = 28002,         // R := sinh(A)
  kSqrtCode = 28003,         // R := sqrt(A)
  kSrandCode = 28004,        // the random state := A (0 .. 9999); R := A
  kStrcmpCode = 28006,       // R := -1, 0 or 1 as strcmp(A, B) orders them
  kStrlenCode = 28009,       // R := the length of A in bytes
  kStrlwrCode = 28010,       // R := A with A-Z made lower case
  kStrrevCode = 28012,       // R := the bytes of A in reverse order
  kStrstrCode = 28013,       // R := the byte position of B in A, or -1
  kStruprCode = 28015,       // R := A with a-z made upper case
  kSpopCode = 28020,         // R := the text popped from the text stack
  kTanCode = 29001,          // R := tan(A)
  kTanhCode = 29002,         // R := tanh(A)
  kBitXorCode = 29901,       // R := int32(A) ^ int32(B) (xor)

  // Pixel reads R, G and B and the sizes of images, answered by the PixelReader
  kRedPixelCode = 30001,     // R := the red byte of the pixel at (A, B) of image C (or 0)
  kGreenPixelCode = 30002,   // R := the green byte of the pixel at (A, B) of image C (or 0)
  kBluePixelCode = 30003,    // R := the blue byte of the pixel at (A, B) of image C (or 0)
  kImageWidthCode = 30004,   // R := the width of image A
  kImageHeightCode = 30005,  // R := the height of image A
};

}  // namespace pixmuta::vm
