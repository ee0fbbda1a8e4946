#include "cli/histogram_command.h"

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/text_encoding.h"
#include "filter/histogram.h"
#include "image/messages.h"
#include "image/open_image.h"

namespace pixmuta::cli {

int RunHistogramCommand(const ImageRequest& request, std::ostream& out, std::ostream& err) {
  const image::OpenedImage opened = image::OpenImageFile(PathArgument(request.files[0]));
  if (!opened.image) {
    PrintSystemMessage(err, opened.message != nullptr ? opened.message : image::kCannotOpenMessage);
    return kExitFailed;
  }
  const filter::HistogramFigures figures = filter::ComputeHistogram(
      *opened.image, request.selection.value_or(image::SelectionRect{}), request.cumulative);
  char text[filter::kHistogramTextSize];
  filter::FormatHistogramText(figures, text, sizeof text);
  out << ShiftJisToUtf8Lenient(text) << '\n';
  return kExitSuccess;
}

}  // namespace pixmuta::cli
