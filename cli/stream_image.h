#pragma once
// Filtering a file into a file a band of rows at a time, for a filter whose reads stay
// within a few rows of the pixel (filter/stream_run.h), so that an image of any height takes
// the memory of its band rather than of the image and its copy. What the run writes, tells
// and fails with is what FilterToBytes and WriteOutputBytes give for the same request; where
// that cannot be made sure of before the first row, the file takes the whole-image road.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/failure_text.h"
#include "cli/image_output.h"
#include "cli/image_request.h"
#include "filter/filter_codes.h"
#include "filter/row_reach.h"
#include "filter/run_observer.h"
#include "vm/machine.h"

namespace pixmuta::cli {

struct StreamedFile {
  bool streamed = false;  // false: nothing was read or written; the whole road is to be taken
  bool filtered = false;  // as FilterToBytes gives it
  bool written = false;   // the output replaced, as WriteOutputBytes gives it
  FailureText failure;    // when not filtered or not written: what to report
  int mostRowsHeld = 0;   // the most rows of the image held at once
};

// Streams when there is no selection, INPUT and OUTPUT are files (not "-"), the format is
// one that streams both ways, the filter's reads are bounded, and the input opens and the
// output's new file is made. lossNote and note as for FilterToBytes. bandRows as
// RunFilterStreamed takes it.
StreamedFile FilterFileStreamed(const std::string& input, const std::string& output,
                                const ImageRequest& request, const filter::FilterCodes& codes,
                                vm::Machine& machine, filter::RunObserver& windows,
                                ImageFormat format, int threads, std::string& lossNote,
                                std::string& note, int bandRows = 0);

// The rows a streamed run of the request's filter keeps around its band, or none when the
// filter takes the whole image whatever the files (a selection, or reads it cannot bound).
// The machine's run variables are resolved as a run resolves them.
std::optional<filter::RowReach> RequestRowReach(const ImageRequest& request,
                                                const filter::FilterCodes& codes,
                                                vm::Machine& machine);

// What filtering input into format a band at a time holds at its peak, with reach as
// RequestRowReach gave it: the band, the readers' and writers' buffers and a job's own;
// none when the file would take the whole road.
std::optional<std::uint64_t> StreamedMemoryNeed(const std::string& input, ImageFormat format,
                                                const filter::RowReach& reach, int threads);

}  // namespace pixmuta::cli
