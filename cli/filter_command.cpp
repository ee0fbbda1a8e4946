#include "cli/filter_command.h"

#include <memory>

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/filter_expressions.h"
#include "cli/progress_line.h"
#include "filter/compile_filter.h"
#include "filter/document_state.h"
#include "filter/filter_run.h"
#include "filter/selection_bounds.h"
#include "image/bmp_file.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "lang/predefined_variables.h"

namespace pixmuta::cli {
namespace {

// The document of the program after a successful Open of path.
int OpenDocument(const std::string& path, filter::DocumentState& document, std::ostream& err) {
  image::OpenedImage opened = image::OpenImageFile(PathArgument(path));
  if (!opened.image) {
    PrintSystemMessage(err, opened.message != nullptr ? opened.message
                                                      : image::kCannotOpenMessage);
    return kExitFailed;
  }
  document.backup = image::DuplicateImage(*opened.image);
  if (!document.backup) {
    PrintSystemMessage(err, image::kOutOfMemoryMessage);
    return kExitFailed;
  }
  document.current = std::move(opened.image);
  document.path = PathArgument(path);
  document.imageW = image::ImageWidth(*document.current);
  document.imageH = image::ImageHeight(*document.current);
  document.stride = image::ImageStride(*document.current);
  return kExitSuccess;
}

}  // namespace

int RunFilterCommand(const ImageRequest& request, std::ostream& err) {
  ExpressionTexts texts;
  int status = ResolveExpressions(request, texts, err);
  if (status != kExitSuccess) return status;

  filter::DocumentState document;
  status = OpenDocument(request.files[0], document, err);
  if (status != kExitSuccess) return status;
  if (request.selection) {
    document.selection =
        filter::ClampSelection(*request.selection, document.imageW, document.imageH);
  }

  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  auto codes = std::make_unique<filter::FilterCodes>();
  filter::ExpressionBuffers buffers{};
  char message[filter::kCompileMessageSize] = {};
  if (!filter::CompileFilter(*machine, {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()},
                             buffers, *codes, message)) {
    PrintSystemMessage(err, message);
    return kExitFailed;
  }

  ProgressLine progress(err, !request.quiet && StandardErrorIsTerminal());
  {
    filter::FilterRunner runner(document, *machine, progress);
    if (!runner.Start(*codes)) {
      err << "pixmuta-cli: the filter could not be started\n";
      return kExitFailed;
    }
    runner.Wait();
  }
  progress.Finish();

  if (!image::WriteBmp(PathArgument(request.files[1]), *document.current)) {
    PrintSystemMessage(err, image::kSaveFailedMessage);
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace pixmuta::cli
