#include "cli/filter_image.h"

#include "cli/cli_text.h"
#include "cli/compile_problem.h"
#include "cli/exit_status.h"
#include "cli/failed_pixels.h"
#include "cli/filter_expressions.h"
#include "cli/image_input.h"
#include "cli/loss_note.h"
#include "cli/text_encoding.h"
#include "filter/compile_filter.h"
#include "filter/document_state.h"
#include "filter/filter_machine.h"
#include "filter/filter_run.h"
#include "filter/selection_bounds.h"
#include "image/image_codecs.h"

namespace pixmuta::cli {

int CompileRequestFilter(const ImageRequest& request, CompiledFilter& compiled, std::ostream& err) {
  ExpressionTexts texts;
  const int status = ResolveExpressions(request, texts, err);
  if (status != kExitSuccess) return status;
  compiled.machine = filter::NewFilterMachine();
  compiled.codes = std::make_unique<filter::FilterCodes>();
  char message[filter::kCompileMessageSize] = {};
  filter::CompileFailure failure;
  if (!filter::CompileFilter(*compiled.machine,
                             {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()},
                             *compiled.codes, message, failure)) {
    const bool known = failure.channel >= 0 && failure.channel < 3;
    ReportCompileFailure(err, message, known ? texts[std::size_t(failure.channel)] : "",
                         known ? failure.offset : -1, failure.length);
    return kExitFailed;
  }
  return kExitSuccess;
}

bool FilterToBytes(const std::string& input, const ImageRequest& request,
                   const filter::FilterCodes& codes, vm::Machine& machine,
                   filter::WindowSystem& windows, ImageFormat format, int threads,
                   std::vector<std::uint8_t>& bytes, FailureText& failure, std::string& lossNote,
                   std::string& note) {
  lossNote.clear();
  InputImage opened = OpenInputImage(input);
  if (!opened.image) {
    failure = std::move(opened.failure);
    return false;
  }
  if (!request.quiet) lossNote = LossNote(opened.losses);
  filter::DocumentState document;
  if (const char* problem = filter::OpenDocumentImage(document, std::move(opened.image))) {
    failure = {ShiftJisToUtf8Lenient(problem)};
    return false;
  }
  document.path = PathArgument(input);
  if (request.selection) {
    document.selection =
        filter::ClampSelection(*request.selection, document.imageW(), document.imageH());
  }
  filter::RunFailures failures;
  failures.Reset(document.imageH());
  document.failures = &failures;
  document.running.store(true);
  filter::RunFilter(codes, document, machine, windows, threads);
  document.failures = nullptr;
  note.clear();
  const filter::RunFailure failed = failures.Total();
  if (failed.pixels > 0) {
    note = FailedPixelsText(failed);
    if (request.strict) {
      failure = {note + "; nothing was written (--strict)"};
      return false;
    }
  }
  // Nothing is undone here: the copy goes before the encoded file takes its place, so no
  // more than two images are held at any time. A BMP is the image's own bytes, handed over
  // rather than copied.
  document.backup.reset();

  std::string problem;
  if (!image::EncodeImageTaking(*document.current, format, bytes, problem)) {
    failure = {problem, true};  // the output's format cannot hold the image
    return false;
  }
  return true;
}

}  // namespace pixmuta::cli
