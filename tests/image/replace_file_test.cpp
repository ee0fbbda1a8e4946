// Replacing a file while other writers replace it too, and after a writer was killed.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "image/replace_file.h"
#include "support/saving_files.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Large enough that two writes overlap in time; each writer's bytes are its own.
Bytes Content(std::uint8_t writer) {
  Bytes bytes(256 * 1024);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(writer * 37 + i * 11);
  }
  return bytes;
}

TEST(WriteFileReplacing, WritersOfOneTargetEachWriteAWholeFileAndTellTheTruth) {
  TempDir dir;
  const fs::path target = dir / "out.bmp";
  const Bytes old = Content(0);
  constexpr int kWriters = 4;
  std::vector<Bytes> contents;
  for (int w = 1; w <= kWriters; ++w) contents.push_back(Content(static_cast<std::uint8_t>(w)));

  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WriteFileReplacing(target, old.data(), old.size()));
    bool succeeded[kWriters] = {};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        succeeded[w] = WriteFileReplacing(target, contents[w].data(), contents[w].size());
      });
    }
    for (std::thread& writer : writers) writer.join();

    // The last writer to move its file wins, with the whole of its own file.
    const Bytes final = ReadFileBytes(target);
    bool fromASuccess = false;
    for (int w = 0; w < kWriters; ++w) {
      EXPECT_TRUE(succeeded[w]) << "writer " << w;
      fromASuccess = fromASuccess || (succeeded[w] && final == contents[w]);
    }
    EXPECT_TRUE(fromASuccess);
    EXPECT_EQ(::pixmuta::testing::SavingFiles(dir.path()), std::vector<std::string>{});
  }
}

TEST(WriteFileReplacing, LeftoversOfAKilledWriterNeitherBlockNorChange) {
  TempDir dir;
  const fs::path target = dir / "out.bmp";
  // What a writer killed part way leaves, under the name of an older program and under a
  // name of today's; and a folder in the older program's way.
  const fs::path halfWritten = dir.Write("out.bmp.0123456789abcdef.saving", Bytes{1, 2, 3});
  const fs::path olderName = dir.Write("other.bmp.saving", Bytes{4, 5});
  fs::create_directory(dir / "out.bmp.saving");

  const Bytes content = Content(9);
  ASSERT_TRUE(WriteFileReplacing(target, content.data(), content.size()));
  EXPECT_EQ(ReadFileBytes(target), content);
  EXPECT_EQ(ReadFileBytes(halfWritten), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadFileBytes(olderName), (Bytes{4, 5}));
  EXPECT_TRUE(fs::is_directory(dir / "out.bmp.saving"));
  EXPECT_EQ(::pixmuta::testing::SavingFiles(dir.path()),
            (std::vector<std::string>{"other.bmp.saving", "out.bmp.0123456789abcdef.saving",
                                      "out.bmp.saving"}));
}

#ifndef _WIN32
// While it lives, files this process writes may hold at most limit bytes, and a write past
// it fails with EFBIG instead of raising SIGXFSZ: a disk that fills at a known size.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit narrowed = saved_;
    narrowed.rlim_cur = limit;
    ok_ = setrlimit(RLIMIT_FSIZE, &narrowed) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
  bool ok_ = false;
};

TEST(WriteFileReplacing, TellsTheSystemsErrorOfTheStepThatFailed) {
  TempDir dir;
  const fs::path target = dir / "out.bmp";
  const Bytes old = Content(1);
  ASSERT_TRUE(WriteFileReplacing(target, old.data(), old.size()));
  const Bytes content = Content(2);
  std::error_code why = std::make_error_code(std::errc::interrupted);
  {
    FileSizeLimit limit(content.size() / 2);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(WriteFileReplacing(target, content.data(), content.size(), why));
  }
  EXPECT_EQ(why, std::errc::file_too_large) << why.message();
  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  // A folder that is not there: the new file beside the target cannot be made.
  EXPECT_FALSE(WriteFileReplacing(dir / "none" / "out.bmp", content.data(), content.size(), why));
  EXPECT_EQ(why, std::errc::no_such_file_or_directory) << why.message();

  // A write that succeeds clears what an earlier one left.
  EXPECT_TRUE(WriteFileReplacing(target, content.data(), content.size(), why));
  EXPECT_FALSE(why);
  EXPECT_EQ(ReadFileBytes(target), content);
}
#endif

}  // namespace
}  // namespace pixmuta::image
