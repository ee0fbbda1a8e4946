#pragma once
// The filter run: a worker thread that evaluates the three codes for every pixel of the
// selection, reading the backup image and writing the current one.

#include <thread>

#include "filter/document_state.h"
#include "filter/filter_codes.h"
#include "filter/run_observer.h"
#include "vm/machine.h"

namespace pixmuta::filter {

// The worker routine. The caller has set document.running; the routine copies the current
// pixel rows into the backup, assigns width, height, left, right, top and bottom once and
// x, y, r, g, b before each pixel, writes the three channel bytes (0 for a failed
// evaluation), reports "変換中 %d ％" after every row and at the end repaints, reports
// "変換しました", sets modified and clears running. A cleared running flag ends it before
// the next pixel, silently. Both images must have one valid geometry.
//
// threads: how many threads may evaluate, as ResolveThreadCount (filter/thread_count.h)
// takes it: 0 for one per core. When the codes are
// pixel-independent (filter/pixel_independence.h), or independent row by row with a value
// carried along each row from its first pixel, at least where no code fails, and more
// than one row and thread are there, the rows are shared among workers (a row where a
// failure may have left a stale value is evaluated again in order); the image, the
// variables, the work slots' values, the stacks and the random state end as this serial
// order leaves them, and the progress texts come in the same order. Otherwise the run is
// serial on this thread.
void RunFilter(const FilterCodes& codes, DocumentState& document, vm::Machine& machine,
               RunObserver& windows, int threads);

// Starts and stops runs on the user-interface thread; one worker at a time.
class FilterRunner {
 public:
  // threads as for RunFilter; by default one per core.
  FilterRunner(DocumentState& document, vm::Machine& machine, RunObserver& windows,
               int threads = 0);
  ~FilterRunner();  // stops a run in progress and waits for its worker
  FilterRunner(const FilterRunner&) = delete;
  FilterRunner& operator=(const FilterRunner&) = delete;

  // Marks the document running and starts RunFilter on a new thread, as one step: false
  // (nothing started) while a run is in progress, when no image is open or when the two
  // images differ in geometry. codes must stay unchanged until the run has ended. A run
  // that ends by itself is a change of the document's history (filter/edit_history.h).
  bool Start(const FilterCodes& codes);
  // Clears running and waits until the worker, and every thread it shares rows with, has
  // written its last byte, so that Undo may follow. true when a run was in progress; that
  // run is then no change of the history, and its next Undo restores the backup.
  bool Stop();

 private:
  DocumentState& document_;
  vm::Machine& machine_;
  RunObserver& windows_;
  int threads_;
  std::thread worker_;
};

}  // namespace pixmuta::filter
