// Many pixmuta-cli processes saving into one filter library at once: plain saves of new
// names, --replace of names the library has, and one new name saved by several. Every save
// that reports success is in the library afterwards, once.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

struct Save {
  std::string name;
  std::vector<std::string> arguments;
};

// How often each name line occurs in the library text.
std::map<std::string, int> NameCounts(const std::string& text) {
  std::map<std::string, int> counts;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text[start] == '#') ++counts[text.substr(start + 1, end - start - 1)];
    start = end + 1;
  }
  return counts;
}

TEST(LibraryConcurrency, EverySaveThatSucceedsIsInTheLibraryOnce) {
  constexpr int kOld = 4, kNew = 8, kTwice = 4, kRounds = 3;
  std::vector<Save> saves;
  std::string old;
  for (int i = 0; i < kOld; ++i) {
    const std::string name = "Old" + std::to_string(i);
    old += "#" + name + "\nr\ng\nb\n";
    saves.push_back({name, {"--save-filter", name, "--replace", "-r", "1"}});
  }
  for (int i = 0; i < kNew; ++i) {
    const std::string name = "New" + std::to_string(i);
    saves.push_back({name, {"--save-filter", name, "-r", "2"}});
  }
  for (int i = 0; i < kTwice; ++i) saves.push_back({"Twice", {"--save-filter", "Twice"}});

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    WriteFileText(dir / "pixmuta.ini", old);
    std::vector<CliOutcome> outcomes(saves.size());
    std::atomic<bool> go{false};
    std::vector<std::thread> runners;
    for (std::size_t i = 0; i < saves.size(); ++i) {
      runners.emplace_back([&, i] {
        while (!go.load()) std::this_thread::yield();
        outcomes[i] = RunCliIn(dir.path(), saves[i].arguments);
      });
    }
    go = true;
    for (std::thread& runner : runners) runner.join();

    const std::map<std::string, int> counts = NameCounts(ReadFileText(dir / "pixmuta.ini"));
    int twiceSaved = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
      const Save& save = saves[i];
      if (save.name == "Twice") {
        if (outcomes[i].status == 0) {
          ++twiceSaved;
        } else {
          EXPECT_EQ(outcomes[i].err,
                    "pixmuta-cli: the filter library pixmuta.ini in the current directory has "
                    "a filter named 'Twice' already; --replace replaces it\n");
        }
        continue;
      }
      EXPECT_EQ(outcomes[i].status, 0) << save.name << ": " << outcomes[i].err;
      const auto found = counts.find(save.name);
      EXPECT_EQ(found == counts.end() ? 0 : found->second, 1) << save.name;
    }
    EXPECT_EQ(twiceSaved, 1);
    EXPECT_EQ(counts.count("Twice") ? counts.at("Twice") : 0, 1);
    EXPECT_EQ(counts.size(), std::size_t(kOld + kNew + 1));
  }
}

}  // namespace
}  // namespace pixmuta::cli
