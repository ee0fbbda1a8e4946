#include "filter/preview_run.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "filter/filter_pixel_reader.h"
#include "filter/filter_row.h"
#include "filter/pixel_independence.h"
#include "filter/progress_percent.h"
#include "filter/run_variables.h"
#include "filter/selection_bounds.h"
#include "filter/thread_count.h"
#include "image/pixel_view.h"
#include "vm/stop_request.h"

namespace pixmuta::filter {
namespace {

// What a run assigns once: the image's size and the selection's bounds.
void ResolveForRun(vm::Machine& machine, RunVariables& vars, int width, int height,
                   const image::PixelRange& range) {
  machine.randState = 1;  // as a run's new thread starts it
  ResolveRunVariables(machine, vars);
  *vars.width = width;
  *vars.height = height;
  *vars.left = range.left;
  *vars.right = range.right;
  *vars.top = range.top;
  *vars.bottom = range.bottom;
}

// Bounds are inclusive: columns 2..5 and 5..9 meet in 5..5, while 2..4 and 5..9 give 5..4, which
// is empty. out is written even when the result is false.
bool Intersect(const image::PixelRange& a, const image::PixelRange& b, image::PixelRange& out) {
  out.left = std::max(a.left, b.left);
  out.right = std::min(a.right, b.right);
  out.top = std::max(a.top, b.top);
  out.bottom = std::min(a.bottom, b.bottom);
  return out.left <= out.right && out.top <= out.bottom;
}

// vars points into this machine's table or at its own scratch, so a worker must stay where it was
// built; the vector therefore holds pointers to workers.
struct PreviewWorker {
  vm::Machine machine;
  PreparedCodes codes;
  RunVariables vars;
};

// The area's rows shared among workers, each with its own copy of the machine; the calling
// thread is one of them. false when running was cleared before the last pixel.
bool ComputeInParallel(PreviewJob& job, const image::PixelRange& range,
                       const image::PixelRange& area, const image::PixelView& source,
                       const image::MutablePixelView& target, const std::atomic<bool>& running) {
  const int rowCount = area.bottom - area.top + 1;
  const int count = std::max(1, std::min(ResolveThreadCount(job.threads), rowCount));
  const int width = image::ImageWidth(*job.source);
  const int height = image::ImageHeight(*job.source);
  std::vector<std::unique_ptr<PreviewWorker>> workers;
  for (int i = 0; i < count; ++i) {
    auto worker = std::make_unique<PreviewWorker>();
    worker->machine = job.machine;
    ResolveForRun(worker->machine, worker->vars, width, height, range);
    PrepareCodes(job.codes, worker->machine, worker->codes);
    workers.push_back(std::move(worker));
  }
  std::atomic<int> nextRow{0};
  std::atomic<bool> stopped{false};
  auto work = [&](PreviewWorker& worker) {
    FilterPixelReader reader(*job.source, job.others);
    for (;;) {
      const int j = nextRow.fetch_add(1);
      if (j >= rowCount) return;
      if (!FilterRow(worker.codes, area.top + j, area, source, target, worker.vars, reader,
                     running)) {
        stopped.store(true);
        return;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < count; ++i) {
    try {
      threads.emplace_back(work, std::ref(*workers[std::size_t(i)]));
    } catch (const std::system_error&) {
      break;  // the threads there are take the rows
    }
  }
  work(*workers[0]);
  for (std::thread& thread : threads) thread.join();
  return !stopped.load();
}

}  // namespace

const std::uint8_t* PreviewPixel(const PreviewPixels& pixels, int x, int y) {
  const image::PixelRange& a = pixels.area;
  if (!pixels.hasArea || x < a.left || x > a.right || y < a.top || y > a.bottom) return nullptr;
  const image::PixelView rows(pixels.rows.data(), pixels.imageWidth, a.bottom + 1, pixels.stride);
  return rows.Row(y) + 3 * std::size_t(x);
}

bool ComputePreview(PreviewJob& job, PreviewPixels& out, const std::atomic<bool>& running,
                    PreviewSink* sink) {
  const image::ImageBuffer& source = *job.source;
  const int width = image::ImageWidth(source);
  const int height = image::ImageHeight(source);
  const int stride = image::ImageStride(source);
  const image::PixelRange range = SelectedRange(job.selection, width, height);

  // Cancelling ends an evaluation under way, here and on the workers' copies.
  const vm::RunningFlagScope stoppable(job.machine, running);
  RunVariables vars;
  ResolveForRun(job.machine, vars, width, height, range);
  const bool independent =
      AnalyseIndependence(job.codes, PerPixelStorage(job.machine, vars)).independent;

  out.generation = job.generation;
  out.imageWidth = width;
  out.imageHeight = height;
  out.stride = stride;
  out.whole = !independent;
  image::PixelRange area = range;
  out.hasArea = !independent || Intersect(range, job.visible, area);
  out.area = area;
  if (!out.hasArea) return true;

  const std::size_t rowCount = std::size_t(area.bottom - area.top + 1);
  out.rows.resize(rowCount * std::size_t(stride));
  // Addressed as if the image ended at the area's bottom row: image row y is stored row
  // area.bottom - y of out.rows, which holds rows area.top .. area.bottom only.
  const image::PixelView rows = image::ViewPixels(source);
  const image::MutablePixelView target(out.rows.data(), width, area.bottom + 1, stride);
  if (independent) return ComputeInParallel(job, range, area, rows, target, running);

  FilterPixelReader reader(source, job.others);
  PreparedCodes prepared;
  PrepareCodes(job.codes, job.machine, prepared);
  for (int y = area.top; y <= area.bottom; ++y) {
    if (!FilterRow(prepared, y, area, rows, target, vars, reader, running)) return false;
    if (sink) sink->PreviewProgress(ProgressPercent(y, area));
  }
  return true;
}

bool PreviewRunner::Start(std::unique_ptr<PreviewJob> job) {
  Cancel();
  job_ = std::move(job);
  // Set before the thread exists, since Cancel has just cleared it and the computation would stop
  // at once.
  running_.store(true);
  try {
    worker_ = std::thread([this] {
      bool done = false;
      try {
        done = ComputePreview(*job_, working_, running_, &sink_);
      } catch (const std::bad_alloc&) {
        done = false;  // no room for the pixels: no preview
      }
      // Looked at again so that a cancel arriving after the last pixel still suppresses the
      // announcement. finished_ is stored before the sink is told, so a TakeFinished prompted by
      // the sink finds it.
      if (done && running_.load()) {
        finished_.store(job_->generation);
        sink_.PreviewFinished(job_->generation);
      }
    });
  } catch (const std::system_error&) {
    running_.store(false);
    job_.reset();
    return false;
  }
  return true;
}

// The order matters: the thread may set finished_ and read job_ until it is joined, so both are
// reset only afterwards.
void PreviewRunner::Cancel() {
  running_.store(false);
  if (worker_.joinable()) worker_.join();
  finished_.store(0);
  job_.reset();
}

bool PreviewRunner::TakeFinished(unsigned generation, PreviewPixels& shown) {
  if (!job_ || generation == 0 || job_->generation != generation) return false;
  if (finished_.load() != generation) return false;
  // The thread may still be inside PreviewFinished, so it is joined before working_ is touched.
  // The swap leaves the caller's old pixels in working_, where the next run reuses their memory.
  if (worker_.joinable()) worker_.join();
  std::swap(working_, shown);
  finished_.store(0);
  job_.reset();
  return true;
}

}  // namespace pixmuta::filter
