#pragma once
// ValueRef: a 16-bit reference to a stored value, a 4-bit storage tag and a 12-bit index.

#include <cstdint>

namespace pixmuta::vm {

using ValueRef = std::uint16_t;

enum RefTag : std::uint16_t {
  kNumSlotTag = 0x0000,   // wf[index]
  kStrSlotTag = 0x1000,   // ws[index]
  kNumConstTag = 0x4000,  // numeric constant of the ExecCode being run
  kStrConstTag = 0x5000,  // string constant of the ExecCode being run
  kNumVarTag = 0x8000,    // NumVarTable entry
  kStrVarTag = 0x9000,    // StrVarTable entry
};

constexpr ValueRef NoOperand = 0xF000;

constexpr std::uint16_t TagOf(ValueRef ref) { return ref & 0xF000; }
constexpr int IndexOf(ValueRef ref) { return ref & 0x0FFF; }
constexpr ValueRef MakeRef(RefTag tag, int index) {
  return static_cast<ValueRef>(tag | (index & 0x0FFF));
}
// The type lives in bits 12 and 13: both clear is numeric, 12 alone is string.
constexpr bool IsNumericRef(ValueRef ref) { return (ref & 0x3000) == 0x0000; }
constexpr bool IsStringRef(ValueRef ref) { return (ref & 0x3000) == 0x1000; }

}  // namespace pixmuta::vm
