/*
 * Writes one failure line to err, naming the output or the input as aboutOutput says, with "-"
 * spelled out as its stream.
 */
#include "cli/failure_text.h"

#include "cli/file_problem.h"

namespace pixmuta::cli {

void ReportFailure(std::ostream& err, const std::string& input, const std::string& output,
                   const FailureText& failure) {
  err << "pixmuta-cli: "
      << FileNameInMessage(failure.aboutOutput ? output : input, failure.aboutOutput) << ": "
      << failure.text << '\n';
}

}  // namespace pixmuta::cli
