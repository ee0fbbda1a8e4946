/*
 * Numbers the built-in operations so that compiled code, the instruction table and the executors
 * name each one by the same value. Codes below 30000 go to ExecuteInstruction; the pixel codes
 * above it go to a PixelReader when there is one. No operation has code 0, because that value ends
 * the instruction table.
 */
#pragma once
// The operation numbers that executable code carries for the built-in operators and
// functions (the codes of the operator table).

#include <cstdint>

namespace pixmuta::vm {

// The 16-bit type matches the code that FindInstruction and FindMathKind take. Values are not in
// ascending order across the groups, so a range test cannot tell what group a code is in.
enum OpCode : std::uint16_t {
  // Arithmetic and assignment
  kAddCode = 100,
  kUnaryPlusCode = 101,
  kStrAddCode = 102,
  // The post and pre forms need separate codes because they differ in operand position and in the
  // value they return: PostStep uses position 0 and gives the old value, PreStep uses position 1
  // and gives the new one.
  kPostIncCode = 110,
  kPreIncCode = 111,
  kAddAssignCode = 120,
  kStrAddAssignCode = 121,  // also strcat
  kSubCode = 200,
  kNegateCode = 201,
  kStrSubCode = 202,
  kPostDecCode = 210,
  kPreDecCode = 211,
  kSubAssignCode = 220,
  kStrSubAssignCode = 221,
  kMulCode = 300,
  kMulAssignCode = 310,
  kDivCode = 400,
  kDivAssignCode = 410,
  kModCode = 500,
  kModAssignCode = 510,
  kPowCode = 600,
  kPowAssignCode = 610,
  kAssignCode = 900,
  kStrAssignCode = 901,  // also strcpy
  kFactorialCode = 1000,

  // Comparison and logic
  kGreaterCode = 700,
  // In the comparisons the string form is the numeric code plus one, as 700 and 701. The two forms
  // read their operands differently, so the type has to be settled when the code is chosen.
  kStrGreaterCode = 701,
  kGreaterEqualCode = 710,
  kStrGreaterEqualCode = 711,
  kLessCode = 800,
  kStrLessCode = 801,
  kLessEqualCode = 810,
  kStrLessEqualCode = 811,
  kEqualCode = 910,
  kStrEqualCode = 911,
  kNotCode = 1001,
  kStrNotCode = 1002,
  kNotEqualCode = 1010,
  kStrNotEqualCode = 1011,
  kAndAlsoCode = 1100,
  kOrElseCode = 1200,

  // Output operator @
  kCopyNumCode = 1300,
  kCopyStrCode = 1310,
  kCopyNothingCode = 1320,

  // Functions
  kAbsCode = 10000,
  kAcosCode = 10001,
  kAsinCode = 10002,
  kAtanCode = 10003,
  kAtofCode = 10004,
  kBitAndCode = 10005,
  kCeilCode = 12000,
  kCosCode = 12001,
  kCoshCode = 12002,
  kDefineNumCode = 13003,
  kDefineStrCode = 13004,
  // Needs the language hooks in Machine::language; without them defunc fails.
  kDefuncCode = 13005,
  kExpCode = 14001,
  kFcvtCode = 15001,
  kFcvtDigitsCode = 15002,
  kFloorCode = 15003,
  kFpopCode = 15004,
  kGetdateCode = 16001,
  kGetstrCode = 16002,
  kGettimeCode = 16003,
  kGetwdayCode = 16004,
  kHypotCode = 17000,
  kLogCode = 21000,
  kLog2Code = 21001,
  kLog10Code = 21002,
  kMaxCode = 22001,
  kMinCode = 22002,
  kModFunctionCode = 22003,
  // Gives the fractional part, unlike the remainder codes kModCode and kModFunctionCode.
  kModfCode = 22004,
  kBitOrCode = 24001,
  kPowFunctionCode = 25001,
  kPopNumVarCode = 25002,
  kPopStrVarCode = 25003,
  kPushNumCode = 25004,
  kPushStrCode = 25005,
  kRandCode = 27000,
  kSinCode = 28001,
  kSinhCode = 28002,
  kSqrtCode = 28003,
  kSrandCode = 28004,
  kStrcmpCode = 28006,
  kStrlenCode = 28009,
  kStrlwrCode = 28010,
  kStrrevCode = 28012,
  kStrstrCode = 28013,
  kStruprCode = 28015,
  kSpopCode = 28020,
  kTanCode = 29001,
  kTanhCode = 29002,
  kBitXorCode = 29901,

  // Pixel reads R, G and B, answered by the PixelReader
  kRedPixelCode = 30001,
  kGreenPixelCode = 30002,
  kBluePixelCode = 30003,
};

}  // namespace pixmuta::vm
