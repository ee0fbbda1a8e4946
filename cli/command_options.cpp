#include "cli/command_options.h"

#include <getopt.h>

#include <cstring>

namespace pixmuta::cli {
namespace {

constexpr int kLongOnly = 256;  // getopt_long's value of a long option is kLongOnly + its row

const std::vector<OptionRow> kOptions = {
    {OptionId::kRed, "-r", "red", 'r', true},
    {OptionId::kGreen, "-g", "green", 'g', true},
    {OptionId::kBlue, "-b", "blue", 'b', true},
    {OptionId::kAll, "-a", "all", 'a', true},
    {OptionId::kFilterName, "--filter", "filter", '\0', true},
    {OptionId::kSelect, "--select", "select", '\0', true},
    {OptionId::kQuiet, "--quiet", "quiet", 'q', false},
    {OptionId::kHistogram, "--histogram", "histogram", '\0', false},
    {OptionId::kCumulative, "--cumulative", "cumulative", '\0', false},
    {OptionId::kListFilters, "--list-filters", "list-filters", '\0', false},
    {OptionId::kSaveFilter, "--save-filter", "save-filter", '\0', true},
    {OptionId::kFormat, "--format", "format", '\0', true},
    {OptionId::kQuality, "--quality", "quality", '\0', true},
    {OptionId::kOutputDir, "--output-dir", "output-dir", '\0', true},
    {OptionId::kJobs, "--jobs", "jobs", '\0', true},
    {OptionId::kThreads, "--threads", "threads", '\0', true},
    {OptionId::kMemory, "--memory", "memory", '\0', true},
    {OptionId::kStrict, "--strict", "strict", '\0', false},
    {OptionId::kLibrary, "--library", "library", '\0', true},
    {OptionId::kReplace, "--replace", "replace", '\0', false},
    {OptionId::kLevels, "--levels", "levels", '\0', false},
    {OptionId::kInspect, "--inspect", "inspect", '\0', true},
    {OptionId::kEval, "--eval", "eval", '\0', true},
    {OptionId::kListing, "--listing", "listing", '\0', true},
    {OptionId::kWith, "--with", "with", '\0', true},
    {OptionId::kHelp, "--help", "help", 'h', false},
    {OptionId::kVersion, "--version", "version", 'V', false},
};

// The long options that an argument "--text" (without "=value") may stand for: the one
// whose name it is, or else every one whose name it begins.
std::vector<const OptionRow*> LongMatches(const std::string& text) {
  std::vector<const OptionRow*> matches;
  for (const OptionRow& entry : kOptions) {
    if (text == entry.longName) return {&entry};
    if (!text.empty() && std::strncmp(entry.longName, text.c_str(), text.size()) == 0) {
      matches.push_back(&entry);
    }
  }
  return matches;
}

const OptionRow* ShortOptionRow(char c) {
  for (const OptionRow& entry : kOptions) {
    if (c != '\0' && entry.shortName == c) return &entry;
  }
  return nullptr;
}

// What went wrong: getopt_long leaves optopt 0 for an unknown long option and the row's value
// for a known one, and the short option's letter otherwise; a long option's argument is the
// one before optind.
std::string Problem(int result, int badOption, const char* longArgument) {
  if (badOption > 0 && badOption < kLongOnly) {
    const OptionRow* entry = ShortOptionRow(static_cast<char>(badOption));
    if (entry != nullptr && result == ':') return std::string(entry->name) + " needs a value";
    return "unknown option or argument '-" + std::string(1, static_cast<char>(badOption)) + "'";
  }
  const std::string argument = longArgument != nullptr ? longArgument : "";
  const std::size_t equals = argument.find('=');
  if (badOption >= kLongOnly) {
    const OptionRow& entry = kOptions[static_cast<std::size_t>(badOption - kLongOnly)];
    return std::string(entry.name) + (result == ':' ? " needs a value" : " takes no value");
  }
  if (argument.rfind("--", 0) == 0 && LongMatches(argument.substr(2, equals - 2)).size() > 1) {
    return "'" + argument.substr(0, equals) + "' is ambiguous";
  }
  return "unknown option or argument '" + argument + "'";
}

}  // namespace

const std::vector<OptionRow>& OptionTable() { return kOptions; }

const OptionRow& RowOf(OptionId id) {
  for (const OptionRow& entry : kOptions) {
    if (entry.id == id) return entry;
  }
  return kOptions.front();  // every id has its row
}

bool ReadCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                     std::string& problem) {
  // getopt_long works on an argv of its own, which it reorders: options first.
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back("pixmuta-cli");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::string shortOptions = ":";  // a missing value is told apart from an unknown option
  std::vector<option> longOptions;
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    const OptionRow& entry = kOptions[row];
    if (entry.shortName != '\0') {
      shortOptions += entry.shortName;
      if (entry.takesValue) shortOptions += ':';
    }
    longOptions.push_back({entry.longName, entry.takesValue ? required_argument : no_argument,
                           nullptr, kLongOnly + static_cast<int>(row)});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  const int argc = static_cast<int>(words.size());
  opterr = 0;
  optind = 0;  // a fresh scan each time
  line = CommandLine{};
  for (;;) {
    const int result =
        getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (result == -1) break;
    if (result == '?' || result == ':') {
      const int at = optind - 1;
      problem = Problem(result, optopt, at >= 1 && at < argc ? argv[std::size_t(at)] : nullptr);
      return false;
    }
    const OptionRow* entry = result >= kLongOnly
                                 ? &kOptions[static_cast<std::size_t>(result - kLongOnly)]
                                 : ShortOptionRow(static_cast<char>(result));
    if (entry == nullptr) {
      problem = "unknown option or argument '-" + std::string(1, static_cast<char>(result)) + "'";
      return false;
    }
    line.options.push_back({entry->id, entry->takesValue && optarg != nullptr ? optarg : ""});
  }
  for (int i = optind; i < argc; ++i) line.operands.push_back(argv[static_cast<std::size_t>(i)]);
  return true;
}

bool TakesNextArgument(const std::string& argument) {
  if (argument.rfind("--", 0) == 0) {
    if (argument.size() == 2 || argument.find('=') != std::string::npos) return false;
    const std::vector<const OptionRow*> matches = LongMatches(argument.substr(2));
    return matches.size() == 1 && matches[0]->takesValue;
  }
  if (argument.size() < 2 || argument[0] != '-') return false;
  // A cluster: its value is the rest of the argument after the first option that takes one.
  for (std::size_t i = 1; i < argument.size(); ++i) {
    const OptionRow* entry = ShortOptionRow(argument[i]);
    if (entry == nullptr) return false;
    if (entry->takesValue) return i + 1 == argument.size();
  }
  return false;
}

void ReportUsageError(std::ostream& err, const std::string& problem) {
  err << "pixmuta-cli: " << problem << "\nTry 'pixmuta-cli --help' for more information.\n";
}

}  // namespace pixmuta::cli
