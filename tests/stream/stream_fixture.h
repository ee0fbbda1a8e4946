#pragma once
// What the tests of the streamed road share: generated PPM and PGM files, a filter request,
// both roads run on one file, and what each leaves behind.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/failure_text.h"
#include "cli/image_output.h"
#include "cli/image_request.h"
#include "filter/run_observer.h"
#include "vm/machine.h"

namespace pixmuta::cli::testing {

struct Filter {
  const char* red;
  const char* green;
  const char* blue;
};

// A file's kind and maxval: "P6" 255, "P5" 1000, "P3" 65535 ...
struct PnmKind {
  const char* kind;
  int maxval;
};

// A PPM or PGM file of width x height with a pattern of samples, samples of kind's maxval.
std::vector<std::uint8_t> PnmFile(const PnmKind& kind, int width, int height);

// How a 24-bit BMP file is laid out.
struct BmpShape {
  const char* name;
  bool topDown = false;
  int infoSize = 40;       // 40, or a larger header such as 124
  int gap = 0;             // bytes between the headers and the rows
  int after = 0;           // bytes after the rows that bfSize counts
  bool shortSize = false;  // bfSize stops short of the rows
  int bits = 24;
};
// A BMP of width x height with a pattern of pixels and junk in the rows' padding.
std::vector<std::uint8_t> BmpFile(const BmpShape& shape, int width, int height);

class RecordingObserver final : public filter::RunObserver {
 public:
  void SetStatusText(const char* text) override { texts.emplace_back(text); }
  void RepaintImageView() override { texts.emplace_back("repaint view"); }
  void RepaintHistogram() override { texts.emplace_back("repaint histogram"); }
  std::vector<std::string> texts;
};

// What one road left: its results, the output file's bytes (none when there is none), the
// texts it showed and its machine.
struct RoadOutcome {
  bool streamed = false;
  bool filtered = false;
  bool written = false;
  FailureText failure;
  std::string lossNote;
  std::string note;
  bool outputExists = false;
  std::vector<std::uint8_t> output;
  std::vector<std::string> texts;
  std::unique_ptr<vm::Machine> machine;
  int mostRowsHeld = 0;
};

ImageRequest FilterRequest(const Filter& filter, bool strict, int threads);

// FilterToBytes and WriteOutputBytes, as pixmuta-cli runs a file that does not stream.
RoadOutcome WholeRoad(const ImageRequest& request, const std::filesystem::path& input,
                      const std::filesystem::path& output, ImageFormat format);
// FilterFileStreamed with bandRows rows to a band.
RoadOutcome StreamedRoad(const ImageRequest& request, const std::filesystem::path& input,
                         const std::filesystem::path& output, ImageFormat format, int bandRows);

// Every value of the two machines alike, numbers by their bits and texts to the terminator.
void ExpectSameMachine(const vm::Machine& expected, const vm::Machine& actual);

}  // namespace pixmuta::cli::testing
