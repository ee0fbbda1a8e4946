#pragma once
// Running pixmuta-cli as a process in a directory of the test's choosing, optionally with
// standard input, output or error on a terminal (a pseudo-terminal), and collecting what it
// printed.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pixmuta::cli::testing {

struct CliOutcome {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
  long peakKilobytes = 0;  // the most memory the program held at once (its peak resident size)
};

CliOutcome RunCliIn(const std::filesystem::path& directory,
                    const std::vector<std::string>& arguments, bool errorOnTerminal = false);

// The same with the bytes of standardInput on the program's standard input, followed by
// zerosAfter zero bytes (made as they are sent, so that a long stream costs this program
// nothing), after which it ends.
CliOutcome RunCliWithInput(const std::filesystem::path& directory,
                           const std::vector<std::string>& arguments,
                           const std::string& standardInput, std::size_t zerosAfter = 0);

// The same with the program's address space limited to limitBytes (setrlimit RLIMIT_AS),
// so that it runs out of memory where a machine with that much would.
CliOutcome RunCliWithMemoryLimit(const std::filesystem::path& directory,
                                 const std::vector<std::string>& arguments,
                                 const std::string& standardInput, std::size_t zerosAfter,
                                 std::size_t limitBytes);

// The same with the program's processor time limited to cpuSeconds (setrlimit RLIMIT_CPU):
// a program that would work longer is ended by SIGXCPU (status -1). Standard input, when
// given, is those bytes.
CliOutcome RunCliWithCpuLimit(const std::filesystem::path& directory,
                              const std::vector<std::string>& arguments,
                              const std::optional<std::string>& standardInput, unsigned cpuSeconds);

// Variables to set (a value) or unset (none) in the program's environment. Every run
// unsets PIXMUTA_LIBRARY and points XDG_CONFIG_HOME and XDG_DATA_DIRS at folders that are
// not there, so that only the filter libraries a test makes are found.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

CliOutcome RunCliWithEnvironment(const std::filesystem::path& directory,
                                 const std::vector<std::string>& arguments,
                                 const Environment& environment);

// The same with the bytes of standardInput on the program's standard input.
CliOutcome RunCliWithInputAndEnvironment(const std::filesystem::path& directory,
                                         const std::vector<std::string>& arguments,
                                         const std::string& standardInput,
                                         const Environment& environment);

// The same with standard output on a pseudo-terminal.
CliOutcome RunCliWithOutputOnTerminal(const std::filesystem::path& directory,
                                      const std::vector<std::string>& arguments);

// The same with standard input on a pseudo-terminal, on which nothing is typed.
CliOutcome RunCliWithInputOnTerminal(const std::filesystem::path& directory,
                                     const std::vector<std::string>& arguments);

// The same in a fresh directory of its own, removed afterwards.
CliOutcome RunCli(const std::vector<std::string>& arguments);

}  // namespace pixmuta::cli::testing
