#pragma once
// The rows of a pixel-independent filter run shared among worker threads, each with its
// own machine: its own work slots and its own copy of the variables. The image and the
// machine of the run end as the serial run leaves them.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "filter/document_state.h"
#include "filter/filter_codes.h"
#include "filter/pixel_independence.h"
#include "filter/run_observer.h"
#include "filter/run_variables.h"
#include "image/image_buffer.h"
#include "image/pixel_view.h"
#include "vm/machine.h"

namespace pixmuta::filter {

enum class ParallelOutcome { kNotStarted, kFinished, kStopped };

// The rows a run reads (the image as it was) and writes, each seen top-down with the
// image's own row numbers, the flag that Stop clears, and the range the progress texts are
// counted over (the rows evaluated, when none).
struct RowsOfRun {
  image::PixelView source;
  image::MutablePixelView target;
  const std::atomic<bool>& running;
  std::optional<image::PixelRange> progress;
  // The run's other images (R, G and B with an image number); none when null.
  const std::vector<SharedImage>* others = nullptr;
};

// Evaluates every pixel of range into the current image, reading the backup, on up to
// threads workers; the caller has assigned width .. bottom through vars and copied the
// rows into the backup. After every row the progress text of the rows done so far is
// reported, in order, from the calling thread. Every worker has ended when it returns.
// kNotStarted (nothing evaluated, machine untouched) when no worker could be set up;
// kStopped when running was cleared before the last pixel.
// tracked: the storage the codes may write and that of x, y, r, g and b.
// failureSafeChannels: as the independence analysis of pixels or of rows gives it (each row
// runs in order on one worker, so a value carried along a row from its first pixel stays
// with it). A row where a code outside
// them failed is evaluated again after the others, in order, from the state the serial
// run has before it; until then the last progress text stands. A stop leaves such rows
// not yet evaluated again as the backup has them.
ParallelOutcome RunRowsInParallel(const FilterCodes& codes, DocumentState& document,
                                  vm::Machine& machine, const RunVariables& vars,
                                  const image::PixelRange& range, const StorageSet& tracked,
                                  std::uint8_t failureSafeChannels, int threads,
                                  RunObserver& windows);
// The same over rows of any views: a band of an image's rows among them.
ParallelOutcome RunRowsInParallel(const FilterCodes& codes, const RowsOfRun& rows,
                                  vm::Machine& machine, const RunVariables& vars,
                                  const image::PixelRange& range, const StorageSet& tracked,
                                  std::uint8_t failureSafeChannels, int threads,
                                  RunObserver& windows);

}  // namespace pixmuta::filter
