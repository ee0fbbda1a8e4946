#include "cli/inspect_command.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cli/filter_image.h"
#include "cli/image_input.h"
#include "cli/text_encoding.h"
#include "filter/number_text.h"
#include "filter/pixel_inspection.h"
#include "image/pixel_view.h"

namespace pixmuta::cli {
namespace {

constexpr const char* kChannelNames[filter::kChannelCount] = {"red", "green", "blue"};

std::string QuotedText(const char* shiftJis) { return '"' + ShiftJisToUtf8Lenient(shiftJis) + '"'; }

std::string ResultLine(const char* channel, const filter::ChannelOutcome& outcome) {
  const std::string start = std::string("result ") + channel;
  if (!outcome.succeeded) {
    // The pixel reader fails without a message.
    const std::string why = outcome.message[0] != '\0' ? ShiftJisToUtf8Lenient(outcome.message)
                                                       : std::string("a read outside the image");
    return start + " failed: " + why;
  }
  if (outcome.isText) return start + " = " + QuotedText(outcome.text);
  return start + " = " + filter::NumberText(outcome.number);
}

void PrintInspection(const filter::PixelInspection& inspection, std::ostream& out) {
  out << "pixel " << inspection.x << ',' << inspection.y << '\n'
      << "input r = " << inspection.red << '\n'
      << "input g = " << inspection.green << '\n'
      << "input b = " << inspection.blue << '\n';
  if (!inspection.inSelection) {
    out << "outside the selection: the filter leaves this pixel as it is\n";
    return;
  }
  if (inspection.pixelsBefore) {
    out << "evaluated after the pixels of the selection before it, in order, as the filter "
           "carries values from pixel to pixel\n";
  }
  for (int c = 0; c < filter::kChannelCount; ++c) {
    out << ResultLine(kChannelNames[c], inspection.channels[std::size_t(c)]) << '\n';
  }
  for (const filter::InspectedVariable& variable : inspection.variables) {
    out << "variable " << variable.name << " = "
        << (variable.isText ? QuotedText(variable.text) : filter::NumberText(variable.number))
        << '\n';
  }
}

}  // namespace

int RunInspectCommand(const ImageRequest& request, std::ostream& out, std::ostream& err) {
  CompiledFilter compiled;
  int status = CompileRequestFilter(request, compiled, err);
  if (status != kExitSuccess) return status;
  std::vector<filter::SharedImage> others;
  status = OpenRequestImages(request, *compiled.codes, others, err);
  if (status != kExitSuccess) return status;

  const std::string& input = request.files[0];
  const InputImage opened = OpenInputImage(input);
  if (!opened.image) {
    ReportFailure(err, input, "", opened.failure);
    return kExitFailed;
  }
  const std::string lossNote = request.quiet ? std::string() : LossNote(opened.losses);
  if (!lossNote.empty()) ReportFailure(err, input, "", {lossNote});

  const image::PixelView pixels = image::ViewPixels(*opened.image);
  const std::atomic<bool> running{true};
  const auto inspection = std::make_unique<filter::PixelInspection>();
  if (!filter::InspectPixel(*compiled.codes, *compiled.machine, *opened.image,
                            request.selection.value_or(image::SelectionRect{}), request.inspectX,
                            request.inspectY, running, *inspection, others)) {
    ReportUsageError(err, "--inspect " + std::to_string(request.inspectX) + ',' +
                              std::to_string(request.inspectY) + " lies outside " + input +
                              ", which is " + std::to_string(pixels.Width()) + " x " +
                              std::to_string(pixels.Height()) + " pixels");
    return kExitBadInput;
  }
  PrintInspection(*inspection, out);
  return kExitSuccess;
}

}  // namespace pixmuta::cli
