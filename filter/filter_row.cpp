#include "filter/filter_row.h"

#include <algorithm>

#include "filter/byte_clamp.h"
#include "image/row_convert.h"
#include "vm/error_text.h"

namespace pixmuta::filter {
namespace {

// The order is that of the inputs array in MakeBlock, and red to blue must stay adjacent because a
// loop there runs over them.
enum Input { kInputX, kInputY, kInputRed, kInputGreen, kInputBlue, kInputCount };

void MakeBlock(PreparedCodes& codes, const RunVariables& vars) {
  const vm::PreparedCode* channels[kChannelCount];
  for (int c = kRedChannel; c <= kBlueChannel; ++c) channels[c] = &codes.channels[c];
  double* const inputs[kInputCount] = {vars.x, vars.y, vars.r, vars.g, vars.b};
  vm::PrepareBlock(channels, kChannelCount, inputs, kInputCount, codes.block, codes.blockWork);
  // A channel's byte is always in [0, 255].
  for (int i = kInputRed; i <= kInputBlue; ++i) {
    codes.blockWork.inputRanges[i] = vm::LaneRange{true, 0.0, 255.0};
  }
  codes.blockMade = true;
}

// Pixels first .. last one at a time, of the source and target rows given.
bool RunPixels(const PreparedCodes& codes, int y, int first, int last, const std::uint8_t* source,
               std::uint8_t* target, const RunVariables& vars, FilterPixelReader& reader,
               const std::atomic<bool>& running, std::uint8_t* failedChannels) {
  char errorTexts[kChannelCount][vm::kErrorTextSize];
  for (int x = first; x <= last; ++x) {
    if (!running.load()) return false;
    const std::size_t p = 3 * std::size_t(x);
    *vars.x = x;
    *vars.y = y;
    *vars.r = source[p + 2];
    *vars.g = source[p + 1];
    *vars.b = source[p];
    std::uint8_t bytes[kChannelCount];
    std::uint8_t failed = 0;
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      double value = 0.0;
      errorTexts[c][0] = '\0';
      const int ok = vm::RunPreparedNumber(codes.channels[c], &reader, value, errorTexts[c]);
      // An evaluation that Stop ended leaves its pixel unwritten, as the pixels after it.
      if (!ok && !running.load()) return false;
      bytes[c] = ok ? Byte(value) : 0;
      if (!ok) failed |= std::uint8_t(1 << c);
    }
    for (int c = kRedChannel; c <= kBlueChannel; ++c) {
      target[p + 2 - c] = bytes[c];
      if ((failed & (1 << c)) == 0) continue;
      if (failedChannels != nullptr) *failedChannels |= std::uint8_t(1 << c);
      if (vars.failures != nullptr) vars.failures->Record(x, y, c, errorTexts[c]);
    }
  }
  return true;
}

// An input lane filled with first, first+step, first+2*step, ...: all of it when a step
// reads it, its last value (the one stored back) otherwise.
void FillInput(const vm::BlockCode& block, vm::BlockWorkspace& work, int input, double first,
               double step, int count) {
  double* lane = vm::InputLane(block, work, input);
  if (!block.inputRead[input]) {
    lane[count - 1] = first + step * (count - 1);
    return;
  }
  for (int i = 0; i < count; ++i) lane[i] = first + step * i;
}

// The channel results of count pixels written as their bytes (each as Byte makes it), laid
// out as the image's pixels.
void WriteBytes(const vm::BlockCode& block, const vm::BlockWorkspace& work, int count,
                std::uint8_t* target) {
  image::BgrFromResults(vm::ResultLane(block, work, kBlueChannel),
                        vm::ResultLane(block, work, kGreenChannel),
                        vm::ResultLane(block, work, kRedChannel), target, std::size_t(count));
}

// Pixels first .. first+count-1 as one block; false, with nothing changed, when the block
// form does not cover them.
bool RunBlockOfPixels(PreparedCodes& codes, int y, int first, int count,
                      const std::uint8_t* sourceRow, std::uint8_t* targetRow,
                      const FilterPixelReader& reader) {
  const vm::BlockCode& block = codes.block;
  vm::BlockWorkspace& work = codes.blockWork;
  const std::uint8_t* source = sourceRow + 3 * std::size_t(first);
  FillInput(block, work, kInputX, first, 1.0, count);
  FillInput(block, work, kInputY, y, 0.0, count);
  work.inputRanges[kInputX] =
      vm::LaneRange{true, double(first), double(first + count - 1), /*ascending=*/true};
  work.inputRanges[kInputY] = vm::LaneRange{true, double(y), double(y)};
  image::PlanesFromBgr(source, vm::InputLane(block, work, kInputBlue),
                       vm::InputLane(block, work, kInputGreen),
                       vm::InputLane(block, work, kInputRed), std::size_t(count));
  if (!vm::RunBlock(block, work, count, reader.Rows())) return false;
  WriteBytes(block, work, count, targetRow + 3 * std::size_t(first));
  return true;
}

}  // namespace

void PrepareCodes(const FilterCodes& codes, vm::Machine& machine, PreparedCodes& prepared) {
  for (int c = kRedChannel; c <= kBlueChannel; ++c) {
    vm::PrepareCode(machine, codes[c], prepared.channels[c]);
  }
  // Makes the next FilterRow build a block from the new codes instead of reusing an old one.
  prepared.blockMade = false;
}

bool FilterRow(PreparedCodes& codes, int y, const image::PixelRange& range,
               const image::PixelView& source, const image::MutablePixelView& target,
               const RunVariables& vars, FilterPixelReader& reader,
               const std::atomic<bool>& running, std::uint8_t* failedChannels) {
  const std::uint8_t* sourceRow = source.Row(y);
  std::uint8_t* targetRow = target.Row(y);
  if (vars.failures != nullptr) vars.failures->BeginRow(y);
  if (!codes.blockMade) MakeBlock(codes, vars);
  if (!codes.block.usable) {
    return RunPixels(codes, y, range.left, range.right, sourceRow, targetRow, vars, reader, running,
                     failedChannels);
  }
  for (int first = range.left; first <= range.right; first += vm::kBlockWidth) {
    const int count = std::min(vm::kBlockWidth, range.right - first + 1);
    if (!running.load()) return false;
    if (RunBlockOfPixels(codes, y, first, count, sourceRow, targetRow, reader)) continue;
    if (!RunPixels(codes, y, first, first + count - 1, sourceRow, targetRow, vars, reader, running,
                   failedChannels)) {
      return false;
    }
  }
  return true;
}

}  // namespace pixmuta::filter
