#pragma once
// Why an image could not be read, filtered or encoded: one line of UTF-8, the system's
// message followed by the reason where it is known, or pixmuta-cli's own words. The prefix
// and the file's name are added where it is printed.

#include <ostream>
#include <string>

namespace pixmuta::cli {

struct FailureText {
  std::string text;
  bool aboutOutput = false;  // the output could not be encoded, rather than the input read
};

// "pixmuta-cli: FILE: TEXT" on err, FILE being the input or the output as failure says.
void ReportFailure(std::ostream& err, const std::string& input, const std::string& output,
                   const FailureText& failure);

}  // namespace pixmuta::cli
