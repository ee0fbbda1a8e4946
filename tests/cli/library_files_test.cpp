// Filter libraries that are not regular files or are too large, and saves beside a process
// that holds the library's lock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "filter/library_lock.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

// Every command that reads the library, with --library LIBRARY.
std::vector<std::vector<std::string>> LibraryCommands(const std::string& library) {
  return {{"--library", library, "--list-filters"},
          {"--library", library, "--save-filter", "New"},
          {"--library", library, "--filter", "Old", "in.ppm", "out.bmp"}};
}

TEST(LibraryFiles, WhatIsNoRegularFileOrTooLargeIsRefusedWithTheReason) {
  TempDir dir;
  WriteFileText(dir / "in.ppm", "P3\n1 1\n255\n9 9 9\n");
  ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.ini");
  WriteFileText(dir / "large.ini", "#Old\nr\ng\nb\n");
  fs::resize_file(dir / "large.ini", 64 * 1024 * 1024 + 1);
  const struct Case {
    std::string library;
    std::string reason;
  } cases[] = {
      {"fifo.ini", "it is a FIFO, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {"/dev/urandom", "it is a device, not a regular file"},
      {"folder.ini", "it is a folder"},
      {"large.ini", "it is larger than the limit of 67108864 bytes"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& command : LibraryCommands(c.library)) {
      SCOPED_TRACE(c.library + " " + command[2]);
      const CliOutcome outcome = RunCliIn(dir.path(), command);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(outcome.err, "pixmuta-cli: cannot read the filter library " + c.library + ": " +
                                 c.reason + "\n");
    }
  }
  // Nothing was made beside them, and nothing written.
  EXPECT_FALSE(fs::exists(dir / "fifo.ini.lock"));
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  EXPECT_EQ(fs::file_size(dir / "large.ini"), 64u * 1024 * 1024 + 1);
}

// A save waits while another process holds the library's lock, and goes on when it is let go.
TEST(LibraryFiles, ASaveWaitsForTheLockItsHolderHolds) {
  TempDir dir;
  const fs::path library = dir / "pixmuta.ini";
  WriteFileText(library, "#Old\nr\ng\nb\n");
  image::FileLock holder;
  ASSERT_EQ(filter::LockLibraryForSaving(library, holder), image::LockResult::kHeld);
  std::atomic<bool> released{false};
  std::string whileHeld;
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    whileHeld = ReadFileText(library);
    released = true;
    holder.Release();
  });
  const CliOutcome saved = RunCliIn(dir.path(), {"--save-filter", "New", "-r", "1"});
  const bool afterRelease = released.load();
  letGo.join();
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(afterRelease);
  EXPECT_EQ(whileHeld, "#Old\nr\ng\nb\n");
  EXPECT_EQ(ReadFileText(library), "#Old\nr\ng\nb\n#New\n1\ng\nb\n");
}

}  // namespace
}  // namespace pixmuta::cli
