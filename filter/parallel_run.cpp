#include "filter/parallel_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "filter/filter_pixel_reader.h"
#include "filter/filter_row.h"
#include "filter/progress_percent.h"
#include "image/pixel_view.h"
#include "vm/text_copy.h"

namespace pixmuta::filter {
namespace {

constexpr int kStatusTextSize = 32;

// What a worker's storage holds until the pixel writes it: a signalling NaN whose payload
// no arithmetic of the language gives (results are quiet NaNs) and a text field without
// a terminator, which no string operation leaves. Telling it apart shows what a row wrote.
constexpr std::uint64_t kUnwrittenNumber = 0x7FF0DEADBEEF0001ULL;
constexpr unsigned char kUnwrittenByte = 0xFF;

bool IsNumberStorage(int storage) {
  return storage < kStrSlotBase || (storage >= kNumVarBase && storage < kStrVarBase);
}

double* NumberAt(vm::Machine& machine, int storage) {
  if (storage < kStrSlotBase) return &machine.wf[storage - kNumSlotBase];
  return &machine.numVars[storage - kNumVarBase].value;
}

char* TextAt(vm::Machine& machine, int storage) {
  if (storage < kNumVarBase) return machine.ws[storage - kStrSlotBase];
  return machine.strVars[storage - kStrVarBase].value;
}

void MarkUnwritten(vm::Machine& machine, int storage) {
  if (IsNumberStorage(storage)) {
    std::memcpy(NumberAt(machine, storage), &kUnwrittenNumber, sizeof(double));
  } else {
    std::memset(TextAt(machine, storage), kUnwrittenByte, vm::kTextSize);
  }
}

void CopyStorage(vm::Machine& from, vm::Machine& to, int storage) {
  if (IsNumberStorage(storage)) {
    *NumberAt(to, storage) = *NumberAt(from, storage);
  } else {
    vm::CopyText(TextAt(to, storage), TextAt(from, storage));
  }
}

bool IsUnwritten(vm::Machine& machine, int storage) {
  if (IsNumberStorage(storage)) {
    return std::memcmp(NumberAt(machine, storage), &kUnwrittenNumber, sizeof(double)) == 0;
  }
  const char* text = TextAt(machine, storage);
  for (int i = 0; i < vm::kTextSize; ++i) {
    if (static_cast<unsigned char>(text[i]) != kUnwrittenByte) return false;
  }
  return true;
}

// The same variable in another machine, or that machine's scratch place.
double* Mapped(double* variable, vm::Machine& from, vm::Machine& to, double* scratch) {
  for (int i = 0; i < vm::kNumVarCount; ++i) {
    if (variable == &from.numVars[i].value) return &to.numVars[i].value;
  }
  return scratch;
}

struct Worker {
  vm::Machine machine;
  PreparedCodes codes;
  RunVariables vars;
  // The last row that wrote each tracked storage (-1: none) and what it left there.
  std::array<int, kStorageCount> lastRow;
  vm::Machine latest;
  std::thread thread;
};

struct Progress {
  std::mutex mutex;
  std::condition_variable changed;
  // Counted by the workers without the mutex; the reporter is woken once every `step`
  // rows (about a hundred times a run), and once for each worker that ends.
  std::atomic<int> rowsDone{0};
  int step = 1;
  int active = 0;
};

class ParallelRun {
 public:
  ParallelRun(const FilterCodes& codes, const RowsOfRun& rows, const image::PixelRange& range,
              const std::vector<int>& tracked, std::uint8_t failureSafeChannels,
              std::vector<std::uint8_t>& redo)
      : codes_(codes),
        running_(rows.running),
        range_(range),
        progressRange_(rows.progress.value_or(range)),
        tracked_(tracked),
        failureSafeChannels_(failureSafeChannels),
        redo_(redo) {
    source_ = rows.source;
    target_ = rows.target;
    if (rows.others != nullptr) others_ = *rows.others;
    rowCount_ = range.bottom - range.top + 1;
    progress_.step = std::max(1, rowCount_ / 100);
  }

  // marked: the tracked storage starts unwritten, to tell what each row writes; otherwise
  // the worker starts from the machine's state.
  void Prepare(Worker& worker, vm::Machine& machine, const RunVariables& vars,
               bool marked = true) const {
    worker.machine = machine;
    RunVariables& own = worker.vars;
    own.failures = vars.failures;
    double* scratch = &own.scratch;
    vm::Machine& to = worker.machine;
    own.width = Mapped(vars.width, machine, to, scratch);
    own.height = Mapped(vars.height, machine, to, scratch);
    own.left = Mapped(vars.left, machine, to, scratch);
    own.right = Mapped(vars.right, machine, to, scratch);
    own.top = Mapped(vars.top, machine, to, scratch);
    own.bottom = Mapped(vars.bottom, machine, to, scratch);
    own.x = Mapped(vars.x, machine, to, scratch);
    own.y = Mapped(vars.y, machine, to, scratch);
    own.r = Mapped(vars.r, machine, to, scratch);
    own.g = Mapped(vars.g, machine, to, scratch);
    own.b = Mapped(vars.b, machine, to, scratch);
    PrepareCodes(codes_, worker.machine, worker.codes);
    worker.lastRow.fill(-1);
    if (!marked) return;
    for (int storage : tracked_) MarkUnwritten(worker.machine, storage);
  }

  // Rows are taken one at a time, in order, by whichever worker is free.
  void Work(Worker& worker) {
    FilterPixelReader reader(source_, others_);
    for (;;) {
      const int j = nextRow_.fetch_add(1);
      if (j >= rowCount_) break;
      std::uint8_t failed = 0;
      const bool whole = FilterRow(worker.codes, range_.top + j, range_, source_, target_,
                                   worker.vars, reader, running_, &failed);
      if ((failed & ~failureSafeChannels_) != 0) {
        // A pixel of the row may have read what an earlier row left: evaluated again in order.
        redo_[j] = 1;
        Forget(worker);
      } else {
        Keep(worker, j);
      }
      if (!whole) break;
      const int done = progress_.rowsDone.fetch_add(1) + 1;
      if (done % progress_.step == 0) {
        // Taken between the count and the wake-up, so a reporter about to wait sees either.
        std::lock_guard<std::mutex> lock(progress_.mutex);
        progress_.changed.notify_one();
      }
    }
    std::lock_guard<std::mutex> lock(progress_.mutex);
    --progress_.active;
    progress_.changed.notify_one();
  }

  // Reports the progress of each row done, in order, until no worker is left; true when
  // every row was done.
  bool Report(RunObserver& windows) {
    char status[kStatusTextSize];
    int reported = 0;
    for (;;) {
      int done = 0;
      bool ended = false;
      {
        std::unique_lock<std::mutex> lock(progress_.mutex);
        progress_.changed.wait(
            lock, [&] { return progress_.rowsDone.load() > reported || progress_.active == 0; });
        done = progress_.rowsDone.load();
        ended = progress_.active == 0;
      }
      for (; reported < done; ++reported) {
        std::snprintf(status, sizeof status, "変換中 %d ％",
                      ProgressPercent(range_.top + reported, progressRange_));
        windows.SetStatusText(status);
      }
      if (ended) return done == rowCount_;
    }
  }

  // Evaluates again, in order, each row marked for it, from the state the serial run has
  // before it; the rows between two of them read nothing from before their own rows, so
  // the last writes among them are found by evaluating them again, back from the row to be
  // done until every tracked storage is found written (often one row). repair ends with
  // the state after the last row redone. false when running was cleared first.
  bool Redo(Worker& replay, Worker& repair) {
    FilterPixelReader reader(source_, others_);
    StorageSet found;
    int previous = -1;
    for (int j = 0; j < rowCount_; ++j) {
      if (!redo_[j]) continue;
      found.reset();
      std::size_t foundCount = 0;
      for (int r = j - 1; r > previous && foundCount < tracked_.size(); --r) {
        if (!FilterRow(replay.codes, range_.top + r, range_, source_, target_, replay.vars, reader,
                       running_)) {
          return false;
        }
        for (int storage : tracked_) {
          if (IsUnwritten(replay.machine, storage)) continue;
          if (!found.test(storage)) {
            found.set(storage);
            ++foundCount;
            CopyStorage(replay.machine, repair.machine, storage);
          }
          MarkUnwritten(replay.machine, storage);
        }
      }
      // What no row since the last one redone wrote is what repair holds.
      if (!FilterRow(repair.codes, range_.top + j, range_, source_, target_, repair.vars, reader,
                     running_)) {
        return false;
      }
      redo_[j] = 0;
      previous = j;
      lastRedone_ = j;
    }
    return true;
  }

  // Rows still marked for evaluating again get their bytes back from the backup, as rows
  // not yet done have them in a stopped serial run.
  void RestoreRowsNotRedone() {
    const std::size_t first = 3 * std::size_t(range_.left);
    const std::size_t length = 3 * std::size_t(range_.right - range_.left + 1);
    for (int j = 0; j < rowCount_; ++j) {
      if (!redo_[j]) continue;
      const int y = range_.top + j;
      std::memcpy(target_.Row(y) + first, source_.Row(y) + first, length);
    }
  }

  // Each tracked storage takes what the last row that wrote it left there, which is what
  // the serial run leaves; storage no row wrote keeps its value. Rows up to the last one
  // redone are summed up by the state repair holds after it.
  void Merge(std::vector<std::unique_ptr<Worker>>& workers, vm::Machine& machine,
             Worker* repair) const {
    for (int storage : tracked_) {
      Worker* last = nullptr;
      for (auto& worker : workers) {
        if (worker->lastRow[storage] > lastRedone_ &&
            (last == nullptr || worker->lastRow[storage] > last->lastRow[storage])) {
          last = worker.get();
        }
      }
      if (last != nullptr) {
        CopyStorage(last->latest, machine, storage);
      } else if (lastRedone_ >= 0) {
        CopyStorage(repair->machine, machine, storage);
      }
    }
  }

  Progress& progress() { return progress_; }

 private:
  // Keeps what row j wrote and marks it unwritten again for the next row.
  void Keep(Worker& worker, int j) const {
    for (int storage : tracked_) {
      if (IsUnwritten(worker.machine, storage)) continue;
      worker.lastRow[storage] = j;
      if (IsNumberStorage(storage)) {
        *NumberAt(worker.latest, storage) = *NumberAt(worker.machine, storage);
      } else {
        std::memcpy(TextAt(worker.latest, storage), TextAt(worker.machine, storage), vm::kTextSize);
      }
      MarkUnwritten(worker.machine, storage);
    }
  }

  // Marks unwritten again what a row to be evaluated again wrote, keeping none of it.
  void Forget(Worker& worker) const {
    for (int storage : tracked_) {
      if (!IsUnwritten(worker.machine, storage)) MarkUnwritten(worker.machine, storage);
    }
  }

  const FilterCodes& codes_;
  const std::atomic<bool>& running_;
  const image::PixelRange range_;
  const image::PixelRange progressRange_;
  const std::vector<int>& tracked_;
  const std::uint8_t failureSafeChannels_;
  // One byte a row, each written by the worker that evaluates the row: 1 when it is to be
  // evaluated again in order.
  std::vector<std::uint8_t>& redo_;
  int lastRedone_ = -1;
  image::PixelView source_;
  image::MutablePixelView target_;
  std::vector<SharedImage> others_;
  int rowCount_ = 0;
  std::atomic<int> nextRow_{0};
  Progress progress_;
};

}  // namespace

ParallelOutcome RunRowsInParallel(const FilterCodes& codes, DocumentState& document,
                                  vm::Machine& machine, const RunVariables& vars,
                                  const image::PixelRange& range, const StorageSet& tracked,
                                  std::uint8_t failureSafeChannels, int threads,
                                  RunObserver& windows) {
  const RowsOfRun rows{image::ViewPixels(*document.backup), image::ViewPixels(*document.current),
                       document.running, std::nullopt, &document.others};
  return RunRowsInParallel(codes, rows, machine, vars, range, tracked, failureSafeChannels, threads,
                           windows);
}

ParallelOutcome RunRowsInParallel(const FilterCodes& codes, const RowsOfRun& rows,
                                  vm::Machine& machine, const RunVariables& vars,
                                  const image::PixelRange& range, const StorageSet& tracked,
                                  std::uint8_t failureSafeChannels, int threads,
                                  RunObserver& windows) {
  std::vector<int> trackedList;
  std::vector<std::unique_ptr<Worker>> workers;
  std::unique_ptr<Worker> replay;
  std::unique_ptr<Worker> repair;
  std::vector<std::uint8_t> redo;
  const bool mayRedo = failureSafeChannels != kAllChannels;
  try {
    for (int storage = 0; storage < kStorageCount; ++storage) {
      if (tracked.test(storage)) trackedList.push_back(storage);
    }
    for (int i = 0; i < threads; ++i) workers.push_back(std::make_unique<Worker>());
    redo.assign(std::size_t(range.bottom - range.top + 1), 0);
    if (mayRedo) {
      replay = std::make_unique<Worker>();
      repair = std::make_unique<Worker>();
    }
  } catch (const std::bad_alloc&) {
    return ParallelOutcome::kNotStarted;
  }

  ParallelRun run(codes, rows, range, trackedList, failureSafeChannels, redo);
  for (auto& worker : workers) run.Prepare(*worker, machine, vars);
  if (mayRedo) {
    run.Prepare(*replay, machine, vars);
    run.Prepare(*repair, machine, vars, false);
  }
  int started = 0;
  {
    std::lock_guard<std::mutex> lock(run.progress().mutex);
    for (auto& worker : workers) {
      try {
        Worker* w = worker.get();
        worker->thread = std::thread([&run, w] { run.Work(*w); });
      } catch (const std::system_error&) {
        break;  // the workers already started take every row
      }
      ++started;
    }
    run.progress().active = started;
  }
  if (started == 0) return ParallelOutcome::kNotStarted;

  bool finished = run.Report(windows);
  for (auto& worker : workers) {
    if (worker->thread.joinable()) worker->thread.join();
  }
  if (mayRedo) {
    if (finished) finished = run.Redo(*replay, *repair);
    if (!finished) run.RestoreRowsNotRedone();
  }
  run.Merge(workers, machine, repair.get());
  return finished ? ParallelOutcome::kFinished : ParallelOutcome::kStopped;
}

}  // namespace pixmuta::filter
