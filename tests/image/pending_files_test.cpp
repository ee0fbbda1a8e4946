// The files saves have not finished: a stop removes every one, even one a save still has
// open, and leaves alone those that were moved into place or forgotten. The stop holds back
// every later save for good, so it runs in a child process of its own.
#include "image/pending_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;

// A folder the child process finds too: on Windows it runs this program again from the
// start, so the name cannot be drawn at random. The program's own path tells builds apart.
fs::path SharedFolder() {
  const std::string program = ::testing::internal::GetArgvs().front();
  return fs::temp_directory_path() /
         ("pixmuta-pending-" + std::to_string(std::hash<std::string>()(program)));
}

TEST(PendingFilesDeathTest, AStopRemovesEveryPendingFileAndNoOther) {
  const fs::path folder = SharedFolder();
  const fs::path open = folder / "open.saving";
  const fs::path closed = folder / "closed.saving";
  const fs::path moved = folder / "moved.bmp";
  if (!::testing::internal::InDeathTestChild()) {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  EXPECT_EXIT(
      {
        bool taken = false;
        PendingFile stillOpen;
        FileHandle file = stillOpen.Create(open, taken);
        std::fputs("half an image", file.get());
        std::fflush(file.get());
        PendingFile written;
        written.Create(closed, taken).reset();
        PendingFile done;
        done.Create(folder / "done.saving", taken).reset();
        fs::rename(folder / "done.saving", moved);
        done.Forget();
        RemovePendingFiles();
        std::_Exit(file ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(open));
  EXPECT_FALSE(fs::exists(closed));
  EXPECT_TRUE(fs::exists(moved));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace pixmuta::image
