#include "filter/filter_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "filter/filter_pixel_reader.h"
#include "filter/filter_row.h"
#include "filter/parallel_run.h"
#include "filter/pixel_independence.h"
#include "filter/pixel_rows.h"
#include "filter/progress_percent.h"
#include "filter/run_variables.h"
#include "filter/selection_bounds.h"
#include "filter/thread_count.h"
#include "image/messages.h"
#include "image/pixel_view.h"
#include "vm/stop_request.h"

namespace pixmuta::filter {
namespace {

constexpr int kStatusTextSize = 32;

// The storage of a variable of the table, or -1.
int VariableStorage(const vm::Machine& machine, const double* variable) {
  for (int i = 0; i < vm::kNumVarCount; ++i) {
    if (variable == &machine.numVars[i].value) return kNumVarBase + i;
  }
  return -1;
}

// The serial run: rows from top to bottom, the progress after each. false when stopped.
bool RunRowsInOrder(const FilterCodes& codes, DocumentState& document, vm::Machine& machine,
                    const RunVariables& vars, const image::PixelRange& range,
                    RunObserver& windows) {
  const image::ImageBuffer& backup = *document.backup;
  const image::PixelView source = image::ViewPixels(backup);
  const image::MutablePixelView target = image::ViewPixels(*document.current);
  FilterPixelReader reader(backup, document.others);
  const auto prepared = std::make_unique<PreparedCodes>();  // too large for a thread's stack
  PrepareCodes(codes, machine, *prepared);
  char status[kStatusTextSize];
  for (int y = range.top; y <= range.bottom; ++y) {
    if (!FilterRow(*prepared, y, range, source, target, vars, reader, document.running)) {
      return false;
    }
    std::snprintf(status, sizeof status, "変換中 %d ％", ProgressPercent(y, range));
    windows.SetStatusText(status);
  }
  return true;
}

}  // namespace

void RunFilter(const FilterCodes& codes, DocumentState& document, vm::Machine& machine,
               RunObserver& windows, int threads) {
  // The random generator belongs to the evaluating thread, which is new for every run.
  machine.randState = 1;

  image::ImageBuffer& current = *document.current;
  const int width = image::ImageWidth(current);
  const int height = image::ImageHeight(current);
  const int threadCount = ResolveThreadCount(threads);
  CopyPixelRows(current, *document.backup, threadCount);

  const image::PixelRange range = SelectedRange(document.selection, width, height);
  RunVariables vars;
  ResolveRunVariables(machine, vars);
  vars.failures = document.failures;
  *vars.width = width;
  *vars.height = height;
  *vars.left = range.left;
  *vars.right = range.right;
  *vars.top = range.top;
  *vars.bottom = range.bottom;

  bool finished = false;
  {
    // Stop ends an evaluation under way, on this thread and on those the rows are shared
    // with, whose machines are copies of this one.
    const vm::RunningFlagScope stoppable(machine, document.running);
    const int rowCount = range.bottom - range.top + 1;
    const int workers = std::min(threadCount, rowCount);
    ParallelOutcome outcome = ParallelOutcome::kNotStarted;
    if (workers > 1) {
      const StorageSet perPixel = PerPixelStorage(machine, vars);
      const IndependenceAnalysis analysis = AnalyseIndependence(codes, perPixel);
      if (analysis.independentWhereNoneFails) {
        outcome =
            RunRowsInParallel(codes, document, machine, vars, range, analysis.written | perPixel,
                              analysis.failureSafeChannels, workers, windows);
      } else {
        // A value carried along each row from its first pixel: each row on one worker.
        const RowAnalysis rows = AnalyseRows(codes, analysis, perPixel, machine,
                                             VariableStorage(machine, vars.x), range.left);
        if (rows.independentWhereNoneFails) {
          outcome =
              RunRowsInParallel(codes, document, machine, vars, range, analysis.written | perPixel,
                                rows.failureSafeChannels, workers, windows);
        }
      }
    }
    finished = outcome == ParallelOutcome::kFinished ||
               (outcome == ParallelOutcome::kNotStarted &&
                RunRowsInOrder(codes, document, machine, vars, range, windows));
  }
  // The machine is the user-interface thread's again once running is cleared.
  if (!finished) return;

  windows.RepaintImageView();
  windows.RepaintHistogram();
  windows.SetStatusText("変換しました");
  document.modified.store(true);
  document.running.store(false);
}

FilterRunner::FilterRunner(DocumentState& document, vm::Machine& machine, RunObserver& windows,
                           int threads)
    : document_(document), machine_(machine), windows_(windows), threads_(threads) {}

FilterRunner::~FilterRunner() { Stop(); }

bool FilterRunner::Start(const FilterCodes& codes) {
  if (!document_.current || !document_.backup) return false;
  if (!SameGeometry(*document_.current, *document_.backup)) return false;
  // The run before this one becomes a step of the history while the backup still holds
  // the pixels it replaced.
  if (!document_.running.load()) document_.history.Settle(document_);
  bool idle = false;
  if (!document_.running.compare_exchange_strong(idle, true)) return false;
  // A worker that ended by itself has cleared running as its last act; collect it.
  if (worker_.joinable()) worker_.join();
  const image::ImageBuffer& current = *document_.current;
  document_.history.RunStarted(
      SelectedRange(document_.selection, image::ImageWidth(current), image::ImageHeight(current)));
  try {
    worker_ = std::thread([this, &codes] {
      // Nothing the run does allocates but what it guards itself; should memory still run
      // out, the run ends as a stopped one rather than taking the program with it.
      try {
        RunFilter(codes, document_, machine_, windows_, threads_);
      } catch (const std::bad_alloc&) {
        windows_.SetStatusText(image::kOutOfMemoryMessage);
        document_.running.store(false);
      }
    });
  } catch (const std::system_error&) {
    document_.history.RunNotStarted();
    document_.running.store(false);
    return false;
  }
  return true;
}

bool FilterRunner::Stop() {
  const bool wasRunning = document_.running.exchange(false);
  if (worker_.joinable()) worker_.join();
  // The image is restored from the backup; the run never becomes a step.
  if (wasRunning) document_.history.RunStopped();
  return wasRunning;
}

}  // namespace pixmuta::filter
