#pragma once
// The filter run over an image that is never held whole: rows come from a RowReader, are
// evaluated a band at a time and go on to a RowWriter, so that only the rows the filter
// reads around the band are kept. Only a filter whose pixels are independent, whatever
// fails, and whose reads reach a fixed number of rows up and down (filter/row_reach.h),
// runs this way, over the whole image: its bytes, its failures and the machine it leaves
// are then those of RunFilter over the whole image.

#include <atomic>
#include <cstdint>
#include <optional>

#include "filter/filter_codes.h"
#include "filter/row_reach.h"
#include "filter/run_failures.h"
#include "filter/run_observer.h"
#include "image/row_stream.h"
#include "vm/machine.h"

namespace pixmuta::filter {

// The rows a streamed run of the codes keeps around a band, or none when they must run
// over the whole image. The machine's run variables are resolved as RunFilter resolves them.
std::optional<RowReach> StreamableReach(const FilterCodes& codes, vm::Machine& machine);

struct StreamedRun {
  bool stopped = false;      // running was cleared before the last row
  bool readFailed = false;   // the reader could not give a row; nothing after it was run
  bool writeFailed = false;  // the writer refused a row or its end; the rows after it were
                             // still evaluated, for their failures, and not written
  std::string problem;       // then the writer's problem (UTF-8)
  int mostRowsHeld = 0;      // the most rows of the image held at once, read and evaluated
};

// The bytes a streamed run holds in rows for an image whose rows are rowBytes long, height
// rows high, with that reach and as many threads as ResolveThreadCount makes of threads.
std::uint64_t StreamedBandBytes(std::uint64_t rowBytes, int height, const RowReach& reach,
                                int threads);

// Runs codes over every row of reader's image, as RunFilter does over a whole image of its
// size (the same variables, random state, progress texts and end), on up to threads
// threads, writing each evaluated row to writer in order, then Finish. reach is what
// StreamableReach gave for the codes and machine. failures, when given, has been Reset to
// the image's height. bandRows: the rows evaluated together, or 0 for about 8 MB of them.
StreamedRun RunFilterStreamed(const FilterCodes& codes, const RowReach& reach, vm::Machine& machine,
                              RunObserver& windows, int threads, image::RowReader& reader,
                              image::RowWriter& writer, const std::atomic<bool>& running,
                              RunFailures* failures, int bandRows = 0);

}  // namespace pixmuta::filter
