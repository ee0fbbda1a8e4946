/*
 * Parses the command line into one ImageRequest, passes it to the command for its task and returns
 * that command's status. Only the histogram and list commands are given out; the others get err
 * alone.
 */
#include "cli/image_command.h"

#include "cli/batch_command.h"
#include "cli/exit_status.h"
#include "cli/filter_command.h"
#include "cli/histogram_command.h"
#include "cli/image_request.h"
#include "cli/library_commands.h"

namespace pixmuta::cli {

int RunImageCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  ImageRequest request;
  // The parser has reported the problem on err by now.
  if (!ParseImageRequest(line, request, err)) return kExitBadInput;
  switch (request.task) {
    case ImageTask::kFilter: return RunFilterCommand(request, err);
    case ImageTask::kBatch: return RunBatchCommand(request, err);
    case ImageTask::kHistogram: return RunHistogramCommand(request, out, err);
    case ImageTask::kListFilters: return RunListFiltersCommand(request, out, err);
    case ImageTask::kSaveFilter: return RunSaveFilterCommand(request, err);
  }
  return kExitBadInput;
}

}  // namespace pixmuta::cli
