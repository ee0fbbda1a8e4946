#include "filter/filter_row.h"

#include "filter/byte_clamp.h"
#include "vm/error_text.h"
#include "vm/run_code.h"

namespace pixmuta::filter {

bool FilterRow(const FilterCodes& codes, int y, const image::PixelRange& range,
               const RowTarget& rows, const RunVariables& vars, vm::Machine& machine,
               FilterPixelReader& reader, const std::atomic<bool>& running) {
  const std::size_t row = std::size_t(rows.height - 1 - y) * std::size_t(rows.stride);
  const std::uint8_t* source = rows.source;
  std::uint8_t* target = rows.target;
  vm::RunResult result;
  char errorText[vm::kErrorTextSize];
  for (int x = range.left; x <= range.right; ++x) {
    if (!running.load()) return false;
    const std::size_t p = row + 3 * std::size_t(x);
    *vars.x = x;
    *vars.y = y;
    *vars.r = source[p + 2];
    *vars.g = source[p + 1];
    *vars.b = source[p];
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      result.type = vm::kNumSlotTag;
      result.number = 0.0;
      const int ok = vm::RunCode(machine, codes[c], &result, &reader, errorText);
      target[p + 2 - c] = ok ? Byte(result.number) : 0;
    }
  }
  return true;
}

}  // namespace pixmuta::filter
