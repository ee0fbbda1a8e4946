#include "filter/stream_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "filter/filter_pixel_reader.h"
#include "filter/filter_row.h"
#include "filter/parallel_run.h"
#include "filter/pixel_independence.h"
#include "filter/progress_percent.h"
#include "filter/row_prefetch.h"
#include "filter/run_variables.h"
#include "filter/thread_count.h"
#include "image/large_block.h"
#include "image/pixel_view.h"
#include "vm/stop_request.h"

namespace pixmuta::filter {
namespace {

constexpr int kStatusTextSize = 32;
// The rows evaluated together come to about this many bytes (and at least kMinBandRows
// rows), so that each worker has rows of its own in every band.
constexpr std::size_t kBandBytes = 8u << 20;
constexpr int kMinBandRows = 16;

int StorageOfVariable(const vm::Machine& machine, const double* variable) {
  for (int i = 0; i < vm::kNumVarCount; ++i) {
    if (variable == &machine.numVars[i].value) return kNumVarBase + i;
  }
  return -1;
}

// Rows first .. first + count - 1 of an image of height rows, kept bottom-up in a block of
// capacity rows, and seen through a view that numbers them as the image does. The view's
// other rows lie outside the block: a run reads none of them, since it reads no farther
// from its rows than the reach the band was made for.
class RowBand {
 public:
  RowBand(int width, int height, int capacity)
      : height_(height), capacity_(capacity), stride_(3 * std::size_t(width)), width_(width) {
    image::ReserveLargeBlock(block_, stride_ * std::size_t(capacity));
    block_.resize(stride_ * std::size_t(capacity));
  }

  int first() const { return first_; }
  int count() const { return count_; }
  int end() const { return first_ + count_; }

  std::uint8_t* Row(int y) {
    return block_.data() + std::size_t(capacity_ - 1 - (y - first_)) * stride_;
  }
  // Room for the row after the last one held.
  std::uint8_t* Append() { return Row(first_ + count_++); }

  // Keeps the rows from first on (at most those held), which move to their new places.
  void StartAt(int first) {
    const int kept = std::max(0, end() - first);
    if (kept > 0 && first != first_) {
      std::uint8_t* from = Row(end() - 1);
      first_ = first;
      std::memmove(Row(first + kept - 1), from, std::size_t(kept) * stride_);
    }
    first_ = first;
    count_ = kept;
  }

  image::MutablePixelView View() {
    // Row(y) of the view is bottom + (height - 1 - y) x stride, which is Row(y) here.
    const std::ptrdiff_t offset =
        (std::ptrdiff_t(capacity_) - height_ + first_) * std::ptrdiff_t(stride_);
    auto* bottom = reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(block_.data()) +
                                                   std::uintptr_t(offset));
    return image::MutablePixelView(bottom, width_, height_, static_cast<int>(stride_));
  }

 private:
  int height_;
  int capacity_;
  std::size_t stride_;
  int width_;
  int first_ = 0;
  int count_ = 0;
  std::vector<std::uint8_t> block_;
};

// The rows evaluated together. One thread has no workers to share a band among: its bands
// are smaller, so that the rows read ahead and written behind take little room.
int BandRows(std::uint64_t rowBytes, int height, int resolvedThreads) {
  const std::size_t bandBytes = resolvedThreads > 1 ? kBandBytes : kBandBytes / 4;
  const std::uint64_t byBytes = rowBytes > 0 ? bandBytes / rowBytes : bandBytes;
  const std::uint64_t rows =
      std::max<std::uint64_t>({kMinBandRows, 2 * std::uint64_t(resolvedThreads), byBytes});
  return static_cast<int>(std::min<std::uint64_t>(std::uint64_t(std::max(height, 1)), rows));
}

}  // namespace

std::uint64_t StreamedBandBytes(std::uint64_t rowBytes, int height, const RowReach& reach,
                                int threads) {
  const int rows = BandRows(rowBytes, height, ResolveThreadCount(threads));
  return rowBytes * (2 * std::uint64_t(rows) + std::uint64_t(reach.above + reach.below));
}

std::optional<RowReach> StreamableReach(const FilterCodes& codes, vm::Machine& machine) {
  RunVariables vars;
  ResolveRunVariables(machine, vars);
  // The run's own variables hold integers no larger than an image's side.
  StorageSet small;
  for (const double* variable : {vars.x, vars.y, vars.r, vars.g, vars.b, vars.width, vars.height,
                                 vars.left, vars.right, vars.top, vars.bottom}) {
    const int storage = StorageOfVariable(machine, variable);
    if (storage >= 0) small.set(std::size_t(storage));
  }
  if (!AnalyseIndependence(codes, PerPixelStorage(machine, vars), small).independent) {
    return std::nullopt;
  }
  RowVariables rows;
  rows.y = StorageOfVariable(machine, vars.y);
  rows.height = StorageOfVariable(machine, vars.height);
  rows.top = StorageOfVariable(machine, vars.top);
  rows.bottom = StorageOfVariable(machine, vars.bottom);
  const RowReach reach = AnalyseRowReach(codes, rows);
  if (!reach.bounded) return std::nullopt;
  return reach;
}

StreamedRun RunFilterStreamed(const FilterCodes& codes, const RowReach& reach, vm::Machine& machine,
                              RunObserver& windows, int threads, image::RowReader& reader,
                              image::RowWriter& writer, const std::atomic<bool>& running,
                              RunFailures* failures, int bandRows) {
  StreamedRun outcome;
  // As RunFilter begins a run over a whole image of this size.
  machine.randState = 1;
  const int width = reader.Width();
  const int height = reader.Height();
  const image::PixelRange whole{0, 0, width - 1, height - 1};
  RunVariables vars;
  ResolveRunVariables(machine, vars);
  vars.failures = failures;
  *vars.width = width;
  *vars.height = height;
  *vars.left = whole.left;
  *vars.right = whole.right;
  *vars.top = whole.top;
  *vars.bottom = whole.bottom;

  const StorageSet perPixel = PerPixelStorage(machine, vars);
  const StorageSet tracked = AnalyseIndependence(codes, perPixel).written | perPixel;
  const int resolvedThreads = ResolveThreadCount(threads);
  if (bandRows <= 0) bandRows = BandRows(3 * std::uint64_t(width), height, resolvedThreads);
  bandRows = std::min(bandRows, height);
  // With more than one band, the rows are read ahead and written behind on threads of their
  // own while the band is evaluated, on one thread or on many.
  std::unique_ptr<PrefetchedRows> readAhead;
  std::unique_ptr<DeferredRows> writeBehind;
  if (height > bandRows) {
    readAhead = std::make_unique<PrefetchedRows>(reader, bandRows);
    writeBehind = std::make_unique<DeferredRows>(writer, width, bandRows);
  }
  image::RowReader& in = readAhead ? static_cast<image::RowReader&>(*readAhead) : reader;
  image::RowWriter& out = writeBehind ? static_cast<image::RowWriter&>(*writeBehind) : writer;
  RowBand source(width, height, bandRows + reach.above + reach.below);
  RowBand target(width, height, bandRows);

  std::unique_ptr<PreparedCodes> serial;  // made when a band runs on this thread
  char status[kStatusTextSize];
  std::string problem;
  {
    const vm::RunningFlagScope stoppable(machine, running);
    for (int top = 0; top < height && !outcome.stopped; top += bandRows) {
      const int bottom = std::min(height, top + bandRows) - 1;
      source.StartAt(std::max(0, top - reach.above));
      const int lastNeeded = std::min(height - 1, bottom + reach.below);
      while (source.end() <= lastNeeded) {
        if (!in.ReadRow(source.Append())) {
          outcome.readFailed = true;
          break;
        }
      }
      if (outcome.readFailed) break;
      target.StartAt(top);
      for (int y = top; y <= bottom; ++y) target.Append();
      outcome.mostRowsHeld = std::max(outcome.mostRowsHeld, source.count() + target.count());

      // The views move with the bands' first rows.
      const image::PixelView from = source.View();
      const image::MutablePixelView to = target.View();
      const image::PixelRange band{0, top, width - 1, bottom};
      const int workers = std::min(resolvedThreads, bottom - top + 1);
      ParallelOutcome ran = ParallelOutcome::kNotStarted;
      if (workers > 1) {
        const RowsOfRun rows{from, to, running, whole};
        ran = RunRowsInParallel(codes, rows, machine, vars, band, tracked, kAllChannels, workers,
                                windows);
      }
      if (ran == ParallelOutcome::kStopped) {
        outcome.stopped = true;
        break;
      }
      if (ran == ParallelOutcome::kNotStarted) {
        if (!serial) {
          serial = std::make_unique<PreparedCodes>();
          PrepareCodes(codes, machine, *serial);
        }
        FilterPixelReader reader(from);
        for (int y = top; y <= bottom; ++y) {
          if (!FilterRow(*serial, y, band, from, to, vars, reader, running)) {
            outcome.stopped = true;
            break;
          }
          std::snprintf(status, sizeof status, "変換中 %d ％", ProgressPercent(y, whole));
          windows.SetStatusText(status);
        }
        if (outcome.stopped) break;
      }
      for (int y = top; y <= bottom && !outcome.writeFailed; ++y) {
        if (!out.WriteRow(to.Row(y), problem)) {
          outcome.writeFailed = true;
          outcome.problem = problem;
        }
      }
    }
  }
  if (!outcome.stopped && !outcome.readFailed && !in.Finished()) outcome.readFailed = true;
  if (outcome.stopped || outcome.readFailed) return outcome;
  if (!outcome.writeFailed && !out.Finish(problem)) {
    outcome.writeFailed = true;
    outcome.problem = problem;
  }
  windows.RepaintImageView();
  windows.RepaintHistogram();
  windows.SetStatusText("変換しました");
  return outcome;
}

}  // namespace pixmuta::filter
