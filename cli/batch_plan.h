#pragma once
// Where each INPUT of a batch is written, and which are refused before any work: an output
// that would land on an INPUT of the batch, or on the output of an earlier INPUT.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/file_place.h"

namespace pixmuta::cli {

struct BatchFile {
  std::string input;    // as given (UTF-8)
  std::string output;   // DIR/NAME.EXT (UTF-8)
  std::string refusal;  // set when the file is refused before any work
};

// Each path is looked up in places once, so the plan takes time in proportion to the
// number of files. extension is the output format's, with its dot.
std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const char* extension, FilePlaces& places);

}  // namespace pixmuta::cli
