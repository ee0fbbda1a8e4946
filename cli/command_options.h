#pragma once
// Every option of pixmuta-cli in one table, and the command line read through getopt_long:
// "--option value" and "--option=value", "-r EXPR" and "-rEXPR", "--" ending the options,
// options and operands in any order. And the statuses pixmuta-cli exits with.

#include <ostream>
#include <string>
#include <vector>

namespace pixmuta::cli {

enum ExitStatus : int {
  kExitSuccess = 0,
  kExitFailed = 1,    // an expression, a run or an output file failed
  kExitBadInput = 2,  // bad arguments, or text that does not convert
};

enum class OptionId {
  kRed,
  kGreen,
  kBlue,
  kAll,
  kFilterName,
  kSelect,
  kQuiet,
  kHistogram,
  kCumulative,
  kListFilters,
  kSaveFilter,
  kFormat,
  kQuality,
  kOutputDir,
  kJobs,
  kThreads,
  kMemory,
  kStrict,
  kLibrary,
  kReplace,
  kLevels,
  kInspect,
  kEval,
  kListing,
  kWith,
  kHelp,
  kVersion,
};

struct OptionRow {
  OptionId id;
  const char* name;  // as the messages name it: "-r", "--filter"
  const char* longName;
  char shortName;  // '\0' when the option has no short form
  bool takesValue;
};

const std::vector<OptionRow>& OptionTable();
const OptionRow& RowOf(OptionId id);

struct GivenOption {
  OptionId id;
  std::string value;  // empty for an option without one
};

struct CommandLine {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;
};

// false, with the problem in one line (no prefix), for an unknown option, a missing value
// or a value given to an option that takes none.
bool ReadCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                     std::string& problem);

// Whether argument, standing alone, is an option whose value is the next argument ("-r",
// "--filter", "--fil" where that abbreviates only --filter), so that the next argument is
// never a file.
bool TakesNextArgument(const std::string& argument);

// A usage error: "pixmuta-cli: PROBLEM" and a line pointing at --help.
void ReportUsageError(std::ostream& err, const std::string& problem);

}  // namespace pixmuta::cli
