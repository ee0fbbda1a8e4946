// pixmuta-cli: reads the arguments and hands them to the command they ask for.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_command.h"
#include "cli/command_options.h"
#include "cli/eval_command.h"
#include "cli/filter_command.h"
#include "cli/histogram_command.h"
#include "cli/image_request.h"
#include "cli/inspect_command.h"
#include "cli/large_allocations.h"
#include "cli/library_commands.h"
#include "cli/stop_signals.h"
#include "cli/usage.h"
#include "image/image_codecs.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The image forms of pixmuta-cli, parsed and handed to their commands. Returns an
// ExitStatus.
int RunImageCommand(const pixmuta::cli::CommandLine& line, std::ostream& out, std::ostream& err) {
  using namespace pixmuta::cli;
  ImageRequest request;
  if (!ParseImageRequest(line, request, err)) return kExitBadInput;
  switch (request.task) {
    case ImageTask::kFilter: return RunFilterCommand(request, err);
    case ImageTask::kBatch: return RunBatchCommand(request, err);
    case ImageTask::kHistogram: return RunHistogramCommand(request, out, err);
    case ImageTask::kListFilters: return RunListFiltersCommand(request, out, err);
    case ImageTask::kSaveFilter: return RunSaveFilterCommand(request, err);
    case ImageTask::kInspect: return RunInspectCommand(request, out, err);
  }
  return kExitBadInput;
}

int Run(int argc, char** argv) {
  using namespace pixmuta::cli;
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);
#endif
  std::vector<std::string> arguments;
  if (!CommandLineArguments(argc, argv, arguments)) {
    std::cerr << "pixmuta-cli: the command line is not readable text\n";
    return kExitBadInput;
  }
  CommandLine line;
  std::string problem;
  if (!ReadCommandLine(arguments, line, problem)) {
    ReportUsageError(std::cerr, problem);
    return kExitBadInput;
  }
  const auto given = [&](OptionId id) {
    return std::any_of(line.options.begin(), line.options.end(),
                       [id](const GivenOption& option) { return option.id == id; });
  };
  if (given(OptionId::kHelp)) {
    PrintUsage(std::cout);
    return kExitSuccess;
  }
  if (given(OptionId::kVersion)) {
    const auto quiet = std::count_if(line.options.begin(), line.options.end(),
                                     [](const GivenOption& o) { return o.id == OptionId::kQuiet; });
    if (line.options.size() != 1 + std::size_t(quiet) || !line.operands.empty()) {
      ReportUsageError(std::cerr, "--version takes no other argument");
      return kExitBadInput;
    }
    std::cout << "pixmuta-cli " << PIXMUTA_VERSION << "\nPNG: " << pixmuta::image::PngLibraryText()
              << "\nJPEG: " << pixmuta::image::JpegLibraryText() << '\n';
    return kExitSuccess;
  }
  if (line.options.empty() && line.operands.empty()) {
    ReportUsageError(std::cerr, "nothing to do");
    return kExitBadInput;
  }
  if (IsEvalCommand(line)) return RunEvalCommand(line, std::cout, std::cerr);
  return RunImageCommand(line, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  pixmuta::cli::RemoveUnfinishedSavesOnStop();
  pixmuta::cli::ReturnLargeBlocksWhenFreed();
  // Every step that holds an image checks its allocations itself; anything else that runs
  // out of memory ends here, before its output has taken the place of a file.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs(u8"pixmuta-cli: メモリが足りません\n", stderr);
    return pixmuta::cli::kExitFailed;
  }
}
