#include "cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "support/temp_dir.h"

namespace pixmuta::cli::testing {
namespace {

// Reads both descriptors until each reports its end (a closed pipe, or EIO from a
// pseudo-terminal whose other side has gone).
void Drain(int outFd, int errFd, CliOutcome& outcome) {
  struct Source {
    int fd;
    std::string* text;
  } sources[] = {{outFd, &outcome.out}, {errFd, &outcome.err}};
  int open = 2;
  while (open > 0) {
    pollfd fds[2];
    int count = 0;
    for (const Source& s : sources) {
      if (s.fd >= 0) fds[count++] = pollfd{s.fd, POLLIN, 0};
    }
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      for (Source& s : sources) {
        if (s.fd != fds[i].fd) continue;
        char buffer[4096];
        const ssize_t n = read(s.fd, buffer, sizeof buffer);
        if (n > 0) {
          s.text->append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          close(s.fd);
          s.fd = -1;
          --open;
        }
      }
    }
  }
}

// A pseudo-terminal: ends[0] the master, ends[1] the slave side, raw. false on failure.
bool OpenTerminal(int ends[2]) {
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY);
  if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0) return false;
  // Opened before the child starts, so the master never sees a terminal without a user.
  ends[1] = open(ptsname(ends[0]), O_RDWR | O_NOCTTY);
  if (ends[1] < 0) return false;
  termios mode;
  tcgetattr(ends[1], &mode);
  cfmakeraw(&mode);  // bytes pass unchanged (no line feed to CR LF)
  tcsetattr(ends[1], TCSANOW, &mode);
  return true;
}

CliOutcome Run(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
               bool errorOnTerminal, const std::optional<std::string>& standardInput,
               std::size_t zerosAfter = 0, std::size_t memoryLimit = 0,
               bool outputOnTerminal = false, const Environment& environment = {},
               bool inputOnTerminal = false, unsigned cpuSeconds = 0) {
  CliOutcome outcome;
  int inPipe[2] = {-1, -1};
  if (standardInput && pipe(inPipe) != 0) return outcome;
  int inTerminal[2] = {-1, -1};  // the master and the slave side, kept open while it runs
  if (inputOnTerminal) {
    if (!OpenTerminal(inTerminal)) return outcome;
    // Lines as typed, and an end of file typed at once: a program that read the terminal
    // would see it end rather than wait for ever.
    termios mode;
    tcgetattr(inTerminal[1], &mode);
    mode.c_lflag |= ICANON;
    tcsetattr(inTerminal[1], TCSANOW, &mode);
    const char endOfFile = static_cast<char>(mode.c_cc[VEOF]);
    if (write(inTerminal[0], &endOfFile, 1) != 1) return outcome;
  }
  // A program that stops reading early must not end this one with SIGPIPE.
  if (standardInput) signal(SIGPIPE, SIG_IGN);
  int outPipe[2];  // with a terminal: the master and the slave side
  int errPipe[2];
  if (outputOnTerminal ? !OpenTerminal(outPipe) : pipe(outPipe) != 0) return outcome;
  if (errorOnTerminal ? !OpenTerminal(errPipe) : pipe(errPipe) != 0) return outcome;

  std::vector<std::string> words{PIXMUTA_CLI};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The environment is made before the fork: the child only switches to it. No filter
  // library of the user running the tests is found, only the ones a test makes.
  Environment changes{{"PIXMUTA_LIBRARY", std::nullopt},
                      {"XDG_CONFIG_HOME", (directory / ".no-config").string()},
                      {"XDG_DATA_DIRS", (directory / ".no-data").string()}};
  changes.insert(changes.end(), environment.begin(), environment.end());
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) variables.push_back(*entry);
  for (const auto& [name, value] : changes) {
    variables.erase(std::remove_if(variables.begin(), variables.end(),
                                   [&name = name](const std::string& v) {
                                     return v.rfind(name + "=", 0) == 0;
                                   }),
                    variables.end());
    if (value) variables.push_back(name + "=" + *value);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    if (memoryLimit != 0) {
      const rlimit limit{memoryLimit, memoryLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    if (cpuSeconds != 0) {
      const rlimit limit{cpuSeconds, cpuSeconds};
      if (setrlimit(RLIMIT_CPU, &limit) != 0) _exit(127);
    }
    if (standardInput) {
      dup2(inPipe[0], STDIN_FILENO);
      close(inPipe[1]);
    }
    if (inputOnTerminal) dup2(inTerminal[1], STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  std::thread feeder;
  if (standardInput) {
    close(inPipe[0]);
    // Fed on a thread of its own so that a program that writes before it has read
    // everything cannot stall the two.
    feeder = std::thread([fd = inPipe[1], &standardInput, zerosAfter] {
      auto send = [fd](const char* bytes, std::size_t count) {
        std::size_t sent = 0;
        while (sent < count) {
          const ssize_t n = write(fd, bytes + sent, count - sent);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) return false;
          sent += static_cast<std::size_t>(n);
        }
        return true;
      };
      bool open = send(standardInput->data(), standardInput->size());
      static const char kZeros[65536] = {};
      for (std::size_t left = zerosAfter; open && left > 0;) {
        const std::size_t count = left < sizeof kZeros ? left : sizeof kZeros;
        open = send(kZeros, count);
        left -= count;
      }
      close(fd);
    });
  }
  if (child < 0) {
    if (feeder.joinable()) feeder.join();
    close(outPipe[0]);
    close(errPipe[0]);
    return outcome;
  }
  Drain(outPipe[0], errPipe[0], outcome);
  if (feeder.joinable()) feeder.join();
  int raw = 0;
  rusage usage{};
  while (wait4(child, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.peakKilobytes = usage.ru_maxrss;
  if (inputOnTerminal) {
    close(inTerminal[1]);
    close(inTerminal[0]);
  }
  return outcome;
}

}  // namespace

CliOutcome RunCliIn(const std::filesystem::path& directory,
                    const std::vector<std::string>& arguments, bool errorOnTerminal) {
  return Run(directory, arguments, errorOnTerminal, std::nullopt);
}

CliOutcome RunCliWithInput(const std::filesystem::path& directory,
                           const std::vector<std::string>& arguments,
                           const std::string& standardInput, std::size_t zerosAfter) {
  return Run(directory, arguments, false, standardInput, zerosAfter);
}

CliOutcome RunCliWithMemoryLimit(const std::filesystem::path& directory,
                                 const std::vector<std::string>& arguments,
                                 const std::string& standardInput, std::size_t zerosAfter,
                                 std::size_t limitBytes) {
  return Run(directory, arguments, false, standardInput, zerosAfter, limitBytes);
}

CliOutcome RunCliWithEnvironment(const std::filesystem::path& directory,
                                 const std::vector<std::string>& arguments,
                                 const Environment& environment) {
  return Run(directory, arguments, false, std::nullopt, 0, 0, false, environment);
}

CliOutcome RunCliWithInputAndEnvironment(const std::filesystem::path& directory,
                                         const std::vector<std::string>& arguments,
                                         const std::string& standardInput,
                                         const Environment& environment) {
  return Run(directory, arguments, false, standardInput, 0, 0, false, environment);
}

CliOutcome RunCliWithOutputOnTerminal(const std::filesystem::path& directory,
                                      const std::vector<std::string>& arguments) {
  return Run(directory, arguments, false, std::nullopt, 0, 0, true);
}

CliOutcome RunCliWithInputOnTerminal(const std::filesystem::path& directory,
                                     const std::vector<std::string>& arguments) {
  return Run(directory, arguments, false, std::nullopt, 0, 0, false, {}, true);
}

CliOutcome RunCliWithCpuLimit(const std::filesystem::path& directory,
                              const std::vector<std::string>& arguments,
                              const std::optional<std::string>& standardInput,
                              unsigned cpuSeconds) {
  return Run(directory, arguments, false, standardInput, 0, 0, false, {}, false, cpuSeconds);
}

CliOutcome RunCli(const std::vector<std::string>& arguments) {
  const ::pixmuta::testing::TempDir dir;
  return RunCliIn(dir.path(), arguments);
}

}  // namespace pixmuta::cli::testing
