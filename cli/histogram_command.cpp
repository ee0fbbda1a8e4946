#include "cli/histogram_command.h"

#include "cli/image_input.h"
#include "cli/text_encoding.h"
#include "filter/histogram.h"

namespace pixmuta::cli {

int RunHistogramCommand(const ImageRequest& request, std::ostream& out, std::ostream& err) {
  // The same input path as the filter: BMP, PPM, PGM, PNG, JPEG, or "-".
  const InputImage opened = OpenInputImage(request.files[0]);
  if (!opened.image) {
    ReportFailure(err, request.files[0], "", opened.failure);
    return kExitFailed;
  }
  // The figures are those of the image as read: what reading it lost is told, unless --quiet.
  const std::string lossNote = request.quiet ? std::string() : LossNote(opened.losses);
  if (!lossNote.empty()) ReportFailure(err, request.files[0], "", {lossNote});
  const filter::HistogramFigures figures = filter::ComputeHistogram(
      *opened.image, request.selection.value_or(image::SelectionRect{}), request.cumulative);
  char text[filter::kHistogramTextSize];
  filter::FormatHistogramText(figures, text, sizeof text);
  out << ShiftJisToUtf8Lenient(text) << '\n';
  if (request.levels) {
    // After a blank line, one line a level: the level, then red, green, blue and the
    // average of the three, as the dialog counts them.
    out << '\n';
    for (int level = 0; level < filter::kLevelCount; ++level) {
      out << level;
      for (int series = 0; series < filter::kSeriesCount; ++series) {
        out << '\t' << figures.counts[std::size_t(series)][std::size_t(level)];
      }
      out << '\n';
    }
  }
  return kExitSuccess;
}

}  // namespace pixmuta::cli
