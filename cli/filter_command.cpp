#include "cli/filter_command.h"

#include "cli/filter_image.h"
#include "cli/image_input.h"
#include "cli/image_output.h"
#include "cli/progress_line.h"
#include "cli/standard_streams.h"
#include "cli/stream_image.h"
#include "cli/text_encoding.h"
#include "image/messages.h"

namespace pixmuta::cli {

int RunFilterCommand(const ImageRequest& request, std::ostream& err) {
  const std::string& input = request.files[0];
  const std::string& output = request.files[1];
  const std::optional<ImageFormat> format = OutputFormat(output, request.format, err);
  if (!format || !QualityFitsFormat(request.quality, *format, err)) return kExitBadInput;
  if (output == kStandardStream && StandardOutputIsTerminal()) {
    err << "pixmuta-cli: standard output is a terminal, which cannot show an image: give an "
           "OUTPUT file name instead of '-', or send standard output to a file or a pipe\n";
    return kExitBadInput;
  }

  CompiledFilter compiled;
  int status = CompileRequestFilter(request, compiled, err);
  if (status != kExitSuccess) return status;
  std::vector<filter::SharedImage> others;
  status = OpenRequestImages(request, *compiled.codes, others, err);
  if (status != kExitSuccess) return status;

  ProgressLine progress(err, !request.quiet && StandardErrorIsTerminal());
  std::vector<std::uint8_t> bytes;
  FailureText failure;
  std::string lossNote;
  std::string note;
  // A filter that reads near its own row goes from file to file a band of rows at a time;
  // any other, and one given other images (held whole), takes the whole image.
  const StreamedFile streamed =
      others.empty()
          ? FilterFileStreamed(input, output, request, *compiled.codes, *compiled.machine, progress,
                               *format, request.threads, lossNote, note)
          : StreamedFile{};
  bool filtered = streamed.filtered;
  if (streamed.streamed) {
    failure = streamed.failure;
  } else {
    filtered = FilterToBytes(input, request, *compiled.codes, others, *compiled.machine, progress,
                             *format, request.threads, bytes, failure, lossNote, note);
  }
  progress.Finish();
  if (!lossNote.empty()) ReportFailure(err, input, output, {lossNote});
  if (!note.empty() && filtered) ReportFailure(err, input, output, {note});
  if (!filtered) {
    ReportFailure(err, input, output, failure);
    return kExitFailed;
  }
  if (streamed.streamed && !streamed.written) {
    ReportFailure(err, input, output, failure);
    return kExitFailed;
  }
  if (std::error_code why; !streamed.streamed && !WriteOutputBytes(output, bytes, why)) {
    ReportFailure(err, input, output, SaveFailure(output, why));
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace pixmuta::cli
