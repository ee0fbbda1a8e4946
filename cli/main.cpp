// pixmuta-cli: reads the arguments and hands them to the command they ask for.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/eval_command.h"
#include "cli/exit_status.h"
#include "cli/image_command.h"
#include "cli/image_request.h"
#include "cli/usage.h"
#include "image/image_codecs.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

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
  if (!arguments.empty() && arguments[0] == "--help") {
    PrintUsage(std::cout);
    return kExitSuccess;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "pixmuta-cli " << PIXMUTA_VERSION << "\nPNG: " << pixmuta::image::PngLibraryText()
              << "\nJPEG: " << pixmuta::image::JpegLibraryText() << '\n';
    return kExitSuccess;
  }
  if (IsEvalCommand(arguments)) return RunEvalCommand(arguments, std::cout, std::cerr);
  if (IsImageCommand(arguments)) return RunImageCommand(arguments, std::cout, std::cerr);

  if (arguments.empty()) {
    std::cerr << "pixmuta-cli: nothing to do\n";
  } else {
    std::cerr << "pixmuta-cli: unknown option or argument '" << arguments[0] << "'\n";
  }
  PrintUsage(std::cerr);
  return kExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  // Every step that holds an image checks its allocations itself; anything else that runs
  // out of memory ends here, before its output has taken the place of a file.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs(u8"メモリが足りません\n", stderr);
    return pixmuta::cli::kExitFailed;
  }
}
