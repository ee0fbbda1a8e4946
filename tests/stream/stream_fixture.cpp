#include "stream_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <system_error>

#include "cli/filter_image.h"
#include "cli/stream_image.h"
#include "support/temp_dir.h"

namespace pixmuta::cli::testing {
namespace fs = std::filesystem;

std::vector<std::uint8_t> PnmFile(const PnmKind& kind, int width, int height) {
  const bool colour = kind.kind[1] == '6' || kind.kind[1] == '3';
  const bool plain = kind.kind[1] == '3' || kind.kind[1] == '2';
  std::string text = std::string(kind.kind) + "\n# made by the test\n" + std::to_string(width) +
                     " " + std::to_string(height) + "\n" + std::to_string(kind.maxval) + "\n";
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const int samples = colour ? 3 : 1;
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int s = 0; s < samples; ++s) {
        state = state * 1103515245u + 12345u;
        // Now and then a sample above maxval, which the readers take as maxval.
        const std::uint32_t value = (x * 37 + y * 11 + s * 89 + (state >> 16)) %
                                    std::uint32_t(kind.maxval + (state % 7 == 0 ? 3 : 1));
        if (plain) {
          const std::string number = std::to_string(value) + (s + 1 == samples ? "\n" : " ");
          bytes.insert(bytes.end(), number.begin(), number.end());
        } else if (kind.maxval > 255) {
          const std::uint32_t wide = std::min<std::uint32_t>(value, 65535);
          bytes.push_back(std::uint8_t(wide >> 8));
          bytes.push_back(std::uint8_t(wide & 0xFF));
        } else {
          bytes.push_back(std::uint8_t(std::min<std::uint32_t>(value, 255)));
        }
      }
    }
  }
  return bytes;
}

namespace {

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> BmpFile(const BmpShape& shape, int width, int height) {
  const std::size_t headers = 14 + std::size_t(shape.infoSize);
  const std::size_t palette = shape.bits == 8 ? 256 * 4 : 0;
  const std::size_t offBits = headers + palette + std::size_t(shape.gap);
  const std::size_t stride = (std::size_t(width) * std::size_t(shape.bits) / 8 + 3) / 4 * 4;
  const std::size_t rasterEnd = offBits + stride * std::size_t(height);
  std::vector<std::uint8_t> bytes(rasterEnd + std::size_t(shape.after), 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(bytes, 2, std::uint32_t(shape.shortSize ? rasterEnd - stride : bytes.size()));
  PutU32(bytes, 10, std::uint32_t(offBits));
  PutU32(bytes, 14, std::uint32_t(shape.infoSize));
  PutU32(bytes, 18, std::uint32_t(width));
  PutU32(bytes, 22, std::uint32_t(shape.topDown ? -height : height));
  bytes[26] = 1;
  bytes[28] = std::uint8_t(shape.bits);
  PutU32(bytes, 38, 2835);  // pixels per metre, kept as they are
  for (std::size_t i = 54; i < offBits; ++i) bytes[i] = std::uint8_t(i * 13);
  std::uint32_t state = 99;
  for (std::size_t i = offBits; i < bytes.size(); ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = std::uint8_t(state >> 16);  // rows, their padding and what follows: all busy
  }
  return bytes;
}

ImageRequest FilterRequest(const Filter& filter, bool strict, int threads) {
  ImageRequest request;
  request.expressions = {std::string(filter.red), std::string(filter.green),
                         std::string(filter.blue)};
  request.strict = strict;
  request.threads = threads;
  return request;
}

namespace {

CompiledFilter Compiled(const ImageRequest& request) {
  CompiledFilter compiled;
  std::ostringstream err;
  EXPECT_EQ(CompileRequestFilter(request, compiled, err), kExitSuccess) << err.str();
  return compiled;
}

void ReadOutput(const fs::path& output, RoadOutcome& outcome) {
  std::error_code error;
  outcome.outputExists = fs::exists(output, error);
  if (outcome.outputExists) outcome.output = pixmuta::testing::ReadFileBytes(output);
}

}  // namespace

RoadOutcome WholeRoad(const ImageRequest& request, const fs::path& input, const fs::path& output,
                      ImageFormat format) {
  RoadOutcome outcome;
  CompiledFilter compiled = Compiled(request);
  if (!compiled.codes) return outcome;
  RecordingObserver windows;
  std::vector<std::uint8_t> bytes;
  outcome.filtered = FilterToBytes(input.u8string(), request, *compiled.codes, {},
                                   *compiled.machine, windows, format, request.threads, bytes,
                                   outcome.failure, outcome.lossNote, outcome.note);
  if (outcome.filtered) {
    std::error_code why;
    outcome.written = WriteOutputBytes(output.u8string(), bytes, why);
    if (!outcome.written) outcome.failure = SaveFailure(output.u8string(), why);
  }
  ReadOutput(output, outcome);
  outcome.texts = windows.texts;
  outcome.machine = std::move(compiled.machine);
  return outcome;
}

RoadOutcome StreamedRoad(const ImageRequest& request, const fs::path& input, const fs::path& output,
                         ImageFormat format, int bandRows) {
  RoadOutcome outcome;
  CompiledFilter compiled = Compiled(request);
  if (!compiled.codes) return outcome;
  RecordingObserver windows;
  const StreamedFile file = FilterFileStreamed(
      input.u8string(), output.u8string(), request, *compiled.codes, *compiled.machine, windows,
      format, request.threads, outcome.lossNote, outcome.note, bandRows);
  outcome.streamed = file.streamed;
  outcome.filtered = file.filtered;
  outcome.written = file.written;
  outcome.failure = file.failure;
  outcome.mostRowsHeld = file.mostRowsHeld;
  ReadOutput(output, outcome);
  outcome.texts = windows.texts;
  outcome.machine = std::move(compiled.machine);
  return outcome;
}

void ExpectSameMachine(const vm::Machine& expected, const vm::Machine& actual) {
  for (int i = 0; i < vm::kNumSlotCount; ++i) {
    EXPECT_EQ(std::memcmp(&expected.wf[i], &actual.wf[i], sizeof(double)), 0) << "wf " << i;
  }
  for (int i = 0; i < vm::kStrSlotCount; ++i) {
    EXPECT_STREQ(expected.ws[i], actual.ws[i]) << "ws " << i;
  }
  for (int i = 0; i < vm::kNumVarCount; ++i) {
    EXPECT_STREQ(expected.numVars[i].name, actual.numVars[i].name) << "variable " << i;
    EXPECT_EQ(std::memcmp(&expected.numVars[i].value, &actual.numVars[i].value, sizeof(double)), 0)
        << "variable " << expected.numVars[i].name;
  }
  for (int i = 0; i < vm::kStrVarCount; ++i) {
    EXPECT_STREQ(expected.strVars[i].value, actual.strVars[i].value) << "text variable " << i;
  }
  EXPECT_EQ(expected.randState, actual.randState);
}

}  // namespace pixmuta::cli::testing
