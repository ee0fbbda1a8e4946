#pragma once
// The steps of filtering one image that the single-file form and the batch share: the
// filter compiled once, then each image opened, filtered in the calling thread, encoded.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/failure_text.h"
#include "cli/image_output.h"
#include "cli/image_request.h"
#include "filter/document_state.h"
#include "filter/filter_codes.h"
#include "filter/run_failures.h"
#include "filter/run_observer.h"
#include "image/image_buffer.h"
#include "vm/machine.h"

namespace pixmuta::cli {

struct CompiledFilter {
  std::unique_ptr<vm::Machine> machine;  // its tables as the codes were compiled in them
  std::unique_ptr<filter::FilterCodes> codes;
};

// Resolves the request's expressions and compiles them. Returns an ExitStatus; the problem
// is reported on err.
int CompileRequestFilter(const ImageRequest& request, CompiledFilter& compiled, std::ostream& err);

// Refuses a filter that names by a constant an image --with did not give, then opens the
// --with images. Returns an ExitStatus; the problem is reported on err.
int OpenRequestImages(const ImageRequest& request, const filter::FilterCodes& codes,
                      std::vector<filter::SharedImage>& others, std::ostream& err);

// Opens input, runs the codes over the selection (or the whole image) in machine, reading
// others as images 1, 2, ..., on up to
// threads threads (0: one per core), and encodes the result. false, with what to report,
// on failure. What reading the input lost is told in lossNote (empty when nothing was or
// with --quiet), once it is read, whatever follows. Pixels whose channels failed (written
// as 0) are told in note, or with --strict make the whole image a failure.
// "3 pixels failed and had the failed channels written as 0; the first, at x 0, y 2, in
// green: MESSAGE" (UTF-8).
std::string FailedPixelsText(const filter::RunFailure& failed);

bool FilterToBytes(const std::string& input, const ImageRequest& request,
                   const filter::FilterCodes& codes, const std::vector<filter::SharedImage>& others,
                   vm::Machine& machine, filter::RunObserver& windows, ImageFormat format,
                   int threads, std::vector<std::uint8_t>& bytes, FailureText& failure,
                   std::string& lossNote, std::string& note);

}  // namespace pixmuta::cli
