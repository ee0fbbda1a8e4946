#include "filter/filter_row.h"

#include "filter/byte_clamp.h"
#include "vm/error_text.h"
#include "vm/run_code.h"

namespace pixmuta::filter {

bool FilterRow(const FilterCodes& codes, int y, const image::PixelRange& range,
               const RowTarget& rows, const RunVariables& vars, vm::Machine& machine,
               FilterPixelReader& reader, const std::atomic<bool>& running) {
  const std::size_t row = std::size_t(rows.height - 1 - y) * std::size_t(rows.stride);
  vm::RunResult result;
  char errorText[vm::kErrorTextSize];
  for (int x = range.left; x <= range.right; ++x) {
    if (!running.load()) return false;
    const std::size_t p = row + 3 * std::size_t(x);
    *vars.x = x;
    *vars.y = y;
    *vars.r = rows.source[p + 2];
    *vars.g = rows.source[p + 1];
    *vars.b = rows.source[p];
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      result.type = vm::kNumSlotTag;
      result.number = 0.0;
      const int ok = vm::RunCode(machine, codes[c], &result, &reader, errorText);
      rows.target[p + 2 - c] = ok ? Byte(result.number) : 0;
    }
  }
  return true;
}

}  // namespace pixmuta::filter
