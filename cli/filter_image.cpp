#include "cli/filter_image.h"

#include "cli/cli_text.h"
#include "cli/filter_expressions.h"
#include "cli/image_input.h"
#include "cli/text_encoding.h"
#include "cli/with_images.h"
#include "filter/compile_filter.h"
#include "filter/document_state.h"
#include "filter/filter_machine.h"
#include "filter/filter_run.h"
#include "filter/image_numbers.h"
#include "filter/run_failures.h"
#include "filter/selection_bounds.h"
#include "filter/thread_count.h"
#include "image/image_codecs.h"

namespace pixmuta::cli {

std::string FailedPixelsText(const filter::RunFailure& failed) {
  static const char* const kChannels[] = {"red", "green", "blue"};
  const char* channel = failed.channel >= 0 && failed.channel < 3 ? kChannels[failed.channel] : "?";
  std::string text =
      std::to_string(failed.pixels) + (failed.pixels == 1 ? " pixel failed" : " pixels failed") +
      " and had the failed channels written as 0; the first, at x " + std::to_string(failed.x) +
      ", y " + std::to_string(failed.y) + ", in " + channel;
  const std::string message = ShiftJisToUtf8Lenient(failed.message.c_str());
  // R, G and B read outside the image fail without a message of their own.
  text +=
      message.empty() ? " (no message; a pixel read outside the image gives none)" : ": " + message;
  return text;
}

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
    // A channel outside 0 to 2 belongs to no expression. The offset of -1 then makes CaretLines
    // return nothing, so the message stands alone.
    const bool known = failure.channel >= 0 && failure.channel < 3;
    ReportCompileFailure(err, message, known ? texts[std::size_t(failure.channel)] : "",
                         known ? failure.offset : -1, failure.length);
    return kExitFailed;
  }
  return kExitSuccess;
}

int OpenRequestImages(const ImageRequest& request, const filter::FilterCodes& codes,
                      std::vector<filter::SharedImage>& others, std::ostream& err) {
  const std::size_t given = request.withFiles.size();
  if (!ImageNumberGiven(filter::FirstMissingImage(codes, int(given) + 1), given, "the filter",
                        err)) {
    return kExitBadInput;
  }
  return OpenWithImages(request.withFiles, request.quiet, others, err) ? kExitSuccess : kExitFailed;
}

bool FilterToBytes(const std::string& input, const ImageRequest& request,
                   const filter::FilterCodes& codes, const std::vector<filter::SharedImage>& others,
                   vm::Machine& machine, filter::RunObserver& windows, ImageFormat format,
                   int threads, std::vector<std::uint8_t>& bytes, FailureText& failure,
                   std::string& lossNote, std::string& note) {
  lossNote.clear();
  InputImage opened = OpenInputImage(input);
  if (!opened.image) {
    failure = std::move(opened.failure);
    return false;
  }
  if (!request.quiet) lossNote = LossNote(opened.losses);
  filter::DocumentState document;
  if (const char* problem = filter::OpenDocumentImageToFilter(document, std::move(opened.image),
                                                              std::move(opened.room))) {
    failure = {ShiftJisToUtf8Lenient(problem)};
    return false;
  }
  document.path = PathArgument(input);
  document.others = others;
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
  // rather than copied. A PPM or a PGM, which is as large, is encoded into the copy's room,
  // whose pages the run has touched already: a new block would have every page cleared again.
  if (format == ImageFormat::kPpm || format == ImageFormat::kPgm) {
    bytes = std::move(document.backup->bytes);
  }
  document.backup.reset();

  std::string problem;
  if (!image::EncodeImageTaking(*document.current, format, bytes, problem,
                                JpegQuality(request.quality),
                                filter::ResolveThreadCount(threads))) {
    failure = {problem, true};  // the output's format cannot hold the image
    return false;
  }
  return true;
}

}  // namespace pixmuta::cli
