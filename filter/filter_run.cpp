#include "filter/filter_run.h"

#include <cstdio>
#include <system_error>

#include "filter/byte_clamp.h"
#include "filter/filter_pixel_reader.h"
#include "filter/pixel_rows.h"
#include "filter/progress_percent.h"
#include "filter/run_variables.h"
#include "filter/selection_bounds.h"
#include "vm/error_text.h"
#include "vm/run_code.h"

namespace pixmuta::filter {
namespace {

constexpr int kStatusTextSize = 32;

}  // namespace

void RunFilter(const FilterCodes& codes, DocumentState& document, vm::Machine& machine,
               WindowSystem& windows) {
  // The random generator belongs to the evaluating thread, which is new for every run.
  machine.randState = 1;

  image::ImageBuffer& current = *document.current;
  const image::ImageBuffer& backup = *document.backup;
  const int width = image::ImageWidth(current);
  const int height = image::ImageHeight(current);
  const int stride = image::ImageStride(current);
  CopyPixelRows(current, *document.backup);

  const image::PixelRange range = SelectedRange(document.selection, width, height);
  RunVariables vars;
  ResolveRunVariables(machine, vars);
  *vars.width = width;
  *vars.height = height;
  *vars.left = range.left;
  *vars.right = range.right;
  *vars.top = range.top;
  *vars.bottom = range.bottom;

  const std::size_t rowsOffset = image::ReadU32(current, image::kBfOffBits);
  const std::uint8_t* source = backup.data() + rowsOffset;
  std::uint8_t* target = current.data() + rowsOffset;
  FilterPixelReader reader(backup);
  vm::RunResult result;
  char errorText[vm::kErrorTextSize];
  char status[kStatusTextSize];

  for (int y = range.top; y <= range.bottom; ++y) {
    const std::size_t row = std::size_t(height - 1 - y) * std::size_t(stride);
    for (int x = range.left; x <= range.right; ++x) {
      if (!document.running.load()) return;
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
    std::snprintf(status, sizeof status, "変換中 %d ％", ProgressPercent(y, range));
    windows.SetStatusText(status);
  }

  windows.RepaintImageView();
  windows.RepaintHistogram();
  windows.SetStatusText("変換しました");
  document.modified.store(true);
  document.running.store(false);
}

FilterRunner::FilterRunner(DocumentState& document, vm::Machine& machine, WindowSystem& windows)
    : document_(document), machine_(machine), windows_(windows) {}

FilterRunner::~FilterRunner() { Stop(); }

bool FilterRunner::Start(const FilterCodes& codes) {
  if (!document_.current || !document_.backup) return false;
  if (!SameGeometry(*document_.current, *document_.backup)) return false;
  bool idle = false;
  if (!document_.running.compare_exchange_strong(idle, true)) return false;
  // A worker that ended by itself has cleared running as its last act; collect it.
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::thread(
        [this, &codes] { RunFilter(codes, document_, machine_, windows_); });
  } catch (const std::system_error&) {
    document_.running.store(false);
    return false;
  }
  return true;
}

bool FilterRunner::Stop() {
  const bool wasRunning = document_.running.exchange(false);
  if (worker_.joinable()) worker_.join();
  return wasRunning;
}

void FilterRunner::Wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace pixmuta::filter
