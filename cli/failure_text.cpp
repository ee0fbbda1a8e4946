#include "cli/failure_text.h"

#include "cli/file_problem.h"

namespace pixmuta::cli {

void ReportFailure(std::ostream& err, const std::string& input, const std::string& output,
                   const FailureText& failure) {
  err << "pixmuta-cli: "
      << FileNameInMessage(failure.aboutOutput ? output : input, failure.aboutOutput) << ": "
      << failure.text << '\n';
}

std::string LossNote(const image::ImageLosses& losses) {
  std::string note;
  const auto add = [&note](const std::string& part) {
    if (!note.empty()) note += "; ";
    note += part;
  };
  if (losses.reducedFromBits > 0) {
    add(std::to_string(losses.reducedFromBits) + "-bit samples reduced to 8 bits");
  }
  if (losses.alphaOnBlack) add("alpha composited on black");
  if (losses.alphaDropped) add("alpha dropped, the colours kept as stored");
  return note;
}

}  // namespace pixmuta::cli
