// pixmuta-cli stopped by a signal in the middle of a save: the file it was writing beside
// the output is removed, the old output stays, and the program ends by that signal. A signal
// ignored when it started (nohup) stays ignored.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;

// The names in folder that end in ".saving".
std::vector<std::string> SavingFiles(const fs::path& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".saving") == 0) {
        names.push_back(name);
      }
    }
    closedir(d);
  }
  return names;
}

// Starts pixmuta-cli in folder with the signal's disposition as given, its output dropped.
pid_t Start(const fs::path& folder, const std::vector<std::string>& arguments, int sig,
            bool ignored) {
  std::vector<std::string> words{PIXMUTA_CLI};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    signal(sig, ignored ? SIG_IGN : SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

struct Outcome {
  bool caught = false;  // the signal came while the file beside the output was there
  int status = 0;
};

// One save of in.ppm over out.bmp, sent sig as soon as its file beside out.bmp appears.
Outcome StopOneSave(const fs::path& folder, int sig, bool ignored) {
  Outcome outcome;
  const pid_t child = Start(folder, {"-r", "255-r", "in.ppm", "out.bmp"}, sig, ignored);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (!SavingFiles(folder).empty()) {
      kill(child, sig);
      outcome.caught = true;
      break;
    }
    if (waitpid(child, &outcome.status, WNOHANG) == child) return outcome;
  }
  if (!outcome.caught) kill(child, SIGKILL);
  waitpid(child, &outcome.status, 0);
  return outcome;
}

TEST(StopSignal, ASaveStoppedLeavesNothingBesideTheOutput) {
  TempDir dir;
  // 2000 x 1500 of varied bytes: its 9 MB take a while to write and flush.
  std::string image = "P6\n2000 1500\n255\n";
  for (std::size_t i = 0; i < 2000 * 1500 * 3; ++i) image += char(i * 131 + (i >> 9));
  WriteFileText(dir / "in.ppm", image);
  const std::string old = "the old output";
  const struct Case {
    int sig;
    const char* name;
  } cases[] = {{SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGINT, "INT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A save can finish before the signal comes; it is tried until one is caught.
    Outcome outcome;
    for (int attempt = 0; attempt < 20 && !outcome.caught; ++attempt) {
      WriteFileText(dir / "out.bmp", old);
      outcome = StopOneSave(dir.path(), c.sig, false);
    }
    ASSERT_TRUE(outcome.caught);
    EXPECT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == c.sig);
    EXPECT_EQ(SavingFiles(dir.path()), std::vector<std::string>{});
    // Ended before its file took the place of the old output, or after: one or the other.
    const std::string after = ReadFileText(dir / "out.bmp");
    EXPECT_TRUE(after == old || after.compare(0, 2, "BM") == 0);
  }
}

TEST(StopSignal, ASignalIgnoredAtTheStartStaysIgnored) {
  TempDir dir;
  std::string image = "P6\n1000 1000\n255\n";
  image.resize(image.size() + 1000 * 1000 * 3, '\x40');
  WriteFileText(dir / "in.ppm", image);
  WriteFileText(dir / "out.bmp", "old");
  Outcome outcome;
  for (int attempt = 0; attempt < 20 && !outcome.caught; ++attempt) {
    outcome = StopOneSave(dir.path(), SIGHUP, true);
  }
  ASSERT_TRUE(outcome.caught);
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0);
  EXPECT_EQ(SavingFiles(dir.path()), std::vector<std::string>{});
  EXPECT_EQ(ReadFileText(dir / "out.bmp").compare(0, 2, "BM"), 0);
}

}  // namespace
}  // namespace pixmuta::cli
