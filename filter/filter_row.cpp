#include "filter/filter_row.h"

#include "filter/byte_clamp.h"
#include "vm/error_text.h"

namespace pixmuta::filter {

void PrepareCodes(const FilterCodes& codes, vm::Machine& machine, PreparedCodes& prepared) {
  for (int c = kRedChannel; c <= kBlueChannel; ++c) vm::PrepareCode(machine, codes[c], prepared[c]);
}

bool FilterRow(const PreparedCodes& codes, int y, const image::PixelRange& range,
               const RowTarget& rows, const RunVariables& vars, FilterPixelReader& reader,
               const std::atomic<bool>& running) {
  const std::size_t row = std::size_t(rows.height - 1 - y) * std::size_t(rows.stride);
  const std::uint8_t* source = rows.source;
  std::uint8_t* target = rows.target;
  char errorText[vm::kErrorTextSize];
  if (vars.failures != nullptr) vars.failures->BeginRow(y);
  for (int x = range.left; x <= range.right; ++x) {
    if (!running.load()) return false;
    const std::size_t p = row + 3 * std::size_t(x);
    *vars.x = x;
    *vars.y = y;
    *vars.r = source[p + 2];
    *vars.g = source[p + 1];
    *vars.b = source[p];
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      double value = 0.0;
      errorText[0] = '\0';
      const int ok = vm::RunPreparedNumber(codes[c], &reader, value, errorText);
      target[p + 2 - c] = ok ? Byte(value) : 0;
      if (!ok && vars.failures != nullptr) vars.failures->Record(x, y, c, errorText);
    }
  }
  return true;
}

}  // namespace pixmuta::filter
