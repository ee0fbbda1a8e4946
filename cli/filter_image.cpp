#include "cli/filter_image.h"

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/filter_expressions.h"
#include "cli/image_input.h"
#include "cli/text_encoding.h"
#include "filter/compile_filter.h"
#include "filter/document_state.h"
#include "filter/filter_run.h"
#include "filter/selection_bounds.h"
#include "image/image_codecs.h"
#include "image/messages.h"
#include "lang/predefined_variables.h"

namespace pixmuta::cli {

int CompileRequestFilter(const ImageRequest& request, CompiledFilter& compiled,
                         std::ostream& err) {
  ExpressionTexts texts;
  const int status = ResolveExpressions(request, texts, err);
  if (status != kExitSuccess) return status;
  compiled.machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*compiled.machine);
  compiled.codes = std::make_unique<filter::FilterCodes>();
  filter::ExpressionBuffers buffers{};
  char message[filter::kCompileMessageSize] = {};
  if (!filter::CompileFilter(*compiled.machine,
                             {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()}, buffers,
                             *compiled.codes, message)) {
    PrintSystemMessage(err, message);
    return kExitFailed;
  }
  return kExitSuccess;
}

bool FilterToBytes(const std::string& input, const ImageRequest& request,
                   const filter::FilterCodes& codes, vm::Machine& machine,
                   filter::WindowSystem& windows, ImageFormat format, int threads,
                   std::vector<std::uint8_t>& bytes, std::string& message) {
  InputImage opened = OpenInputImage(input);
  if (!opened.image) {
    message = opened.message;
    return false;
  }
  filter::DocumentState document;
  document.backup = image::DuplicateImage(*opened.image);
  if (!document.backup) {
    message = ShiftJisToUtf8Lenient(image::kOutOfMemoryMessage);
    return false;
  }
  document.current = std::move(opened.image);
  document.path = PathArgument(input);
  document.imageW = image::ImageWidth(*document.current);
  document.imageH = image::ImageHeight(*document.current);
  document.stride = image::ImageStride(*document.current);
  if (request.selection) {
    document.selection =
        filter::ClampSelection(*request.selection, document.imageW, document.imageH);
  }
  document.running.store(true);
  filter::RunFilter(codes, document, machine, windows, threads);
  // Nothing is undone here: the copy goes before the encoded file takes its place, so no
  // more than two images are held at any time.
  document.backup.reset();

  std::string problem;
  if (!EncodeImage(*document.current, format, bytes, problem)) {
    message = "pixmuta-cli: " + problem;
    return false;
  }
  return true;
}

}  // namespace pixmuta::cli
