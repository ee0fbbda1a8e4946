// Opening only regular files, and never waiting in the open.
#include <gtest/gtest.h>

#include <string>

#include "image/file_handle.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;

TEST(OpenRegularFile, ReadsAndAppendsToARegularFile) {
  TempDir dir;
  const fs::path file = dir / "lines.txt";
  WriteFileText(file, "one\n");
  {
    FileHandle in = OpenRegularFile(file, "rb");
    ASSERT_TRUE(in);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in.get()), 4u);
    EXPECT_EQ(std::string(buffer), "one\n");
  }
  {
    FileHandle out = OpenRegularFile(file, "ab");
    ASSERT_TRUE(out);
    std::fputs("two\n", out.get());
  }
  EXPECT_EQ(ReadFileText(file), "one\ntwo\n");
  // Appending makes a missing file; reading does not.
  EXPECT_FALSE(OpenRegularFile(dir / "new.txt", "rb"));
  EXPECT_FALSE(fs::exists(dir / "new.txt"));
  EXPECT_TRUE(OpenRegularFile(dir / "new.txt", "ab"));
  EXPECT_TRUE(fs::is_regular_file(dir / "new.txt"));
}

TEST(OpenRegularFile, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  std::vector<fs::path> others = {dir.path()};
#ifdef _WIN32
  others.push_back("NUL");
#else
  // A FIFO that no writer has open would hold a plain open for ever.
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  others.insert(others.end(), {fifo, "/dev/zero", "/dev/urandom", "/dev/null"});
#endif
  for (const fs::path& other : others) {
    SCOPED_TRACE(other.string());
    EXPECT_FALSE(OpenRegularFile(other, "r"));
    EXPECT_FALSE(OpenRegularFile(other, "a"));
  }
}

}  // namespace
}  // namespace pixmuta::image
