// Compiles the first three lines as the red, green and blue expressions of a filter and
// runs it over a small image with a selection, as the program's Run does: serially, and
// again with the rows shared among threads.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "filter/compile_filter.h"
#include "filter/filter_run.h"
#include "fuzz_support.h"
#include "lang/predefined_variables.h"

using namespace pixmuta;

namespace {

class QuietWindows final : public filter::RunObserver {
 public:
  void SetStatusText(const char*) override {}
  void RepaintImageView() override {}
  void RepaintHistogram() override {}
};

image::ImagePtr SmallImage(int width, int height) {
  const int stride = (3 * width + 3) / 4 * 4;
  image::ImagePtr image = image::NewImage(image::kHeadersSize + stride * height);
  image->bytes[0] = 'B';
  image->bytes[1] = 'M';
  image::WriteU32(*image, image::kBfSize, static_cast<std::uint32_t>(image->size()));
  image::WriteU32(*image, image::kBfOffBits, image::kHeadersSize);
  image::WriteU32(*image, image::kBiSize, image::kInfoHeaderSize);
  image::WriteU32(*image, image::kBiWidth, width);
  image::WriteU32(*image, image::kBiHeight, height);
  image::WriteU16(*image, image::kBiPlanes, 1);
  image::WriteU16(*image, image::kBiBitCount, 24);
  for (std::size_t i = image::kHeadersSize; i < image->size(); ++i) {
    image->bytes[i] = static_cast<std::uint8_t>(i * 37);
  }
  return image;
}

// One run of the three texts on a fresh machine and image; false when they do not compile.
bool RunOnce(const std::vector<std::string>& lines, int threads,
             std::vector<std::uint8_t>& pixels) {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  filter::FilterCodes codes;
  char message[filter::kCompileMessageSize] = {};
  if (!filter::CompileFilter(*machine, {lines[0].c_str(), lines[1].c_str(), lines[2].c_str()},
                             codes, message)) {
    if (message[0] == 0) std::abort();  // a failed compile always says why
    return false;
  }
  filter::DocumentState document;
  document.current = SmallImage(3, 4);
  document.backup = image::DuplicateImage(*document.current);
  document.selection = image::SelectionRect{0, 0, 3, 3};
  QuietWindows windows;
  document.running = true;
  filter::RunFilter(codes, document, *machine, windows, threads);
  if (document.running || !document.modified) std::abort();
  pixels = document.current->bytes;
  return true;
}

}  // namespace

// The serial run, then the same filter with rows shared among threads where the filter
// allows it: both must leave the same pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = fuzz::SplitLines(data, size, 3);
  lines.resize(3);
  std::vector<std::uint8_t> serial, parallel;
  if (!RunOnce(lines, 1, serial)) return 0;
  if (!RunOnce(lines, 3, parallel) || parallel != serial) std::abort();
  return 0;
}
