#include "filter/image_numbers.h"

#include "vm/op_codes.h"
#include "vm/reader_rows.h"
#include "vm/value_ref.h"

namespace pixmuta::filter {
namespace {

// The operand that holds the image number of the instruction, or -1 for one without.
int ImageOperand(const vm::Instruction& instruction) {
  switch (instruction.code) {
    case vm::kRedPixelCode:
    case vm::kGreenPixelCode:
    case vm::kBluePixelCode: return instruction.operands[2] != 0 ? 2 : -1;
    case vm::kImageWidthCode:
    case vm::kImageHeightCode: return 0;
    default: return -1;
  }
}

}  // namespace

std::optional<double> FirstMissingImage(const vm::ExecCode& code, int count) {
  for (const vm::Instruction& instruction : code.code) {
    const int operand = ImageOperand(instruction);
    if (operand < 0) continue;
    const vm::ValueRef ref = instruction.operands[operand];
    if (vm::TagOf(ref) != vm::kNumConstTag) continue;
    const int index = vm::IndexOf(ref);
    if (index < 1 || index >= vm::kNumConstCount) continue;
    const double number = code.numConsts[std::size_t(index)].value;
    if (!vm::InPixelRange(number, count)) return number;
  }
  return std::nullopt;
}

std::optional<double> FirstMissingImage(const FilterCodes& codes, int count) {
  for (const vm::ExecCode& code : codes) {
    if (const std::optional<double> number = FirstMissingImage(code, count)) return number;
  }
  return std::nullopt;
}

}  // namespace pixmuta::filter
