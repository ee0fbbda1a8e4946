#include "filter/filter_row.h"

#include <algorithm>

#include "filter/byte_clamp.h"
#include "vm/error_text.h"

namespace pixmuta::filter {
namespace {

enum Input { kInputX, kInputY, kInputRed, kInputGreen, kInputBlue, kInputCount };

void MakeBlock(PreparedCodes& codes, const RunVariables& vars) {
  const vm::PreparedCode* channels[kChannelCount];
  for (int c = kRedChannel; c <= kBlueChannel; ++c) channels[c] = &codes.channels[c];
  double* const inputs[kInputCount] = {vars.x, vars.y, vars.r, vars.g, vars.b};
  vm::PrepareBlock(channels, kChannelCount, inputs, kInputCount, codes.block);
  codes.blockMade = true;
}

// Pixels first .. last one at a time.
bool RunPixels(const PreparedCodes& codes, int y, int first, int last, std::size_t row,
               const RowTarget& rows, const RunVariables& vars, FilterPixelReader& reader,
               const std::atomic<bool>& running, std::uint8_t* failedChannels) {
  const std::uint8_t* source = rows.source;
  std::uint8_t* target = rows.target;
  char errorText[vm::kErrorTextSize];
  for (int x = first; x <= last; ++x) {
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
      const int ok = vm::RunPreparedNumber(codes.channels[c], &reader, value, errorText);
      target[p + 2 - c] = ok ? Byte(value) : 0;
      if (!ok && failedChannels != nullptr) *failedChannels |= std::uint8_t(1 << c);
      if (!ok && vars.failures != nullptr) vars.failures->Record(x, y, c, errorText);
    }
  }
  return true;
}

// Pixels first .. first+count-1 as one block; false, with nothing changed, when the block
// form does not cover them.
bool RunBlockOfPixels(PreparedCodes& codes, int y, int first, int count, std::size_t row,
                      const RowTarget& rows, const FilterPixelReader& reader) {
  vm::BlockCode& block = codes.block;
  const std::uint8_t* source = rows.source + row + 3 * std::size_t(first);
  double* xs = vm::InputLane(block, kInputX);
  double* ys = vm::InputLane(block, kInputY);
  double* reds = vm::InputLane(block, kInputRed);
  double* greens = vm::InputLane(block, kInputGreen);
  double* blues = vm::InputLane(block, kInputBlue);
  for (int i = 0; i < count; ++i) {
    xs[i] = first + i;
    ys[i] = y;
    reds[i] = source[3 * i + 2];
    greens[i] = source[3 * i + 1];
    blues[i] = source[3 * i];
  }
  if (!vm::RunBlock(block, count, reader.Rows())) return false;
  std::uint8_t* target = rows.target + row + 3 * std::size_t(first);
  for (int c = kRedChannel; c <= kBlueChannel; ++c) {
    const double* values = vm::ResultLane(block, c);
    for (int i = 0; i < count; ++i) target[3 * i + 2 - c] = Byte(values[i]);
  }
  return true;
}

}  // namespace

void PrepareCodes(const FilterCodes& codes, vm::Machine& machine, PreparedCodes& prepared) {
  for (int c = kRedChannel; c <= kBlueChannel; ++c) {
    vm::PrepareCode(machine, codes[c], prepared.channels[c]);
  }
  prepared.blockMade = false;
}

bool FilterRow(PreparedCodes& codes, int y, const image::PixelRange& range, const RowTarget& rows,
               const RunVariables& vars, FilterPixelReader& reader,
               const std::atomic<bool>& running, std::uint8_t* failedChannels) {
  const std::size_t row = std::size_t(rows.height - 1 - y) * std::size_t(rows.stride);
  if (vars.failures != nullptr) vars.failures->BeginRow(y);
  if (!codes.blockMade) MakeBlock(codes, vars);
  if (!codes.block.usable) {
    return RunPixels(codes, y, range.left, range.right, row, rows, vars, reader, running,
                     failedChannels);
  }
  for (int first = range.left; first <= range.right; first += vm::kBlockWidth) {
    const int count = std::min(vm::kBlockWidth, range.right - first + 1);
    if (!running.load()) return false;
    if (RunBlockOfPixels(codes, y, first, count, row, rows, reader)) continue;
    if (!RunPixels(codes, y, first, first + count - 1, row, rows, vars, reader, running,
                   failedChannels)) {
      return false;
    }
  }
  return true;
}

}  // namespace pixmuta::filter
