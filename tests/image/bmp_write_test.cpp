/*
 * Checks that saving writes exactly the bytes of the image and that a failed save leaves the old
 * file as it was. Images mostly come from files opened in the same test, so reading and writing
 * are covered together. Failures are provoked through a missing folder, a read-only file, a folder
 * in the target's place, a block that is too short and, outside Windows, a limit on file size.
 * After a save the folder is also searched for leftovers.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#endif

#include "bmp_builder.h"
#include "image/bmp_file.h"
#include "image/open_image.h"
#include "support/saving_files.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::TestBmp;

using Bytes = std::vector<std::uint8_t>;

// A 24-bit file with some of everything a writer might lose: reserved fields, bytes
// between the headers and the rows, row padding, and bytes beyond bfSize.
Bytes UnusualFile(std::size_t& fileSize) {
  TestBmp bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.palette = {{1, 2, 3}, {4, 5, 6}};  // a gap of 8 bytes before the rows
  bmp.rows = {{9, 8, 7, 6, 5, 4, 3, 2, 1}, {10, 20, 30, 40, 50, 60, 70, 80, 90}};
  Bytes bytes = BuildBmp(bmp);
  testing::Patch16(bytes, 6, 0x1234);
  testing::Patch16(bytes, 8, 0xABCD);
  // Taken after the patches but before the two trailing bytes: 54 + 8 + 24 = 86 of the 88 bytes
  // returned. The caller compares the saved file with just these.
  fileSize = bytes.size();
  bytes.insert(bytes.end(), {0xDE, 0xAD});
  return bytes;
}

Bytes SmallFile(std::uint8_t value) {
  TestBmp bmp;
  bmp.rows = {{value, value, value}};
  return BuildBmp(bmp);
}

TEST(WriteBmp, SavesTheFirstBfSizeBytesOfAFileReadUnchanged) {
  TempDir dir;
  std::size_t fileSize = 0;
  const Bytes file = UnusualFile(fileSize);
  OpenedImage opened = OpenImageFile(dir.Write("in.bmp", file));
  ASSERT_TRUE(opened.image);
  ASSERT_TRUE(WriteBmp(dir / "out.bmp", *opened.image));
  EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), Bytes(file.begin(), file.begin() + fileSize));
}

TEST(WriteBmp, ReplacesAnExistingFileAndLeavesNothingBeside) {
  TempDir dir;
  const fs::path target = dir.Write("image.bmp", SmallFile(1));
  OpenedImage opened = OpenImageFile(dir.Write("other.bmp", SmallFile(2)));
  ASSERT_TRUE(opened.image);
  ASSERT_TRUE(WriteBmp(target, *opened.image));
  EXPECT_EQ(ReadFileBytes(target), SmallFile(2));
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  // The target and the source of the image; a temporary file left behind would make three.
  EXPECT_EQ(entries, 2u);
}

TEST(WriteBmp, HandlesANameShiftJisCannotSpell) {
  TempDir dir;
  // Japanese and a character outside code page 932.
  const fs::path name = fs::u8path(u8"画像\u00e9\u2603.bmp");
  OpenedImage opened = OpenImageFile(dir.Write("in.bmp", SmallFile(7)));
  ASSERT_TRUE(opened.image);
  ASSERT_TRUE(WriteBmp(dir / name, *opened.image));
  OpenedImage again = OpenImageFile(dir / name);
  ASSERT_TRUE(again.image);
  EXPECT_EQ(again.image->bytes, SmallFile(7));
}

TEST(WriteBmp, AFailedSaveReportsFalseAndKeepsTheOldFile) {
  TempDir dir;
  OpenedImage opened = OpenImageFile(dir.Write("in.bmp", SmallFile(5)));
  ASSERT_TRUE(opened.image);

  EXPECT_FALSE(WriteBmp(dir / "no such folder" / "out.bmp", *opened.image));
  EXPECT_FALSE(fs::exists(dir / "no such folder"));

  const fs::path readOnly = dir.Write("read-only.bmp", SmallFile(9));
  // On POSIX a rename over a read-only file succeeds if the folder is writable, so a save that
  // works by renaming must look at the target's own permissions to fail here.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(WriteBmp(readOnly, *opened.image));
  EXPECT_EQ(ReadFileBytes(readOnly), SmallFile(9));
  EXPECT_EQ(::pixmuta::testing::SavingFiles(dir.path()), std::vector<std::string>{});

  fs::create_directory(dir / "folder.bmp");
  EXPECT_FALSE(WriteBmp(dir / "folder.bmp", *opened.image));
  EXPECT_TRUE(fs::is_directory(dir / "folder.bmp"));
}

#ifndef _WIN32
// A disk that fills up half way through the save, made with a file size limit in a
// child process.
// Ends the process with 0 when the save reports failure.
[[noreturn]] void SaveUnderSizeLimit(const fs::path& target, const ImageBuffer& image,
                                     rlim_t bytes) {
  // By default this signal ends the process. Ignored, it lets the write past the limit fail with
  // an error, which WriteBmp then has to notice.
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
  // Leaves at once, without running the exit handlers that the child shares with the test program.
  // A save that succeeds gives 1 and so fails the test.
  std::_Exit(WriteBmp(target, image) ? 1 : 0);
}

// The image has 54 + 10 * 300 = 3054 bytes, so a limit of 512 stops the save after it has begun.
TEST(WriteBmpDeathTest, ASaveThatFailsHalfWayKeepsTheOldFile) {
  TempDir dir;
  const fs::path target = dir.Write("image.bmp", SmallFile(1));
  TestBmp bmp;
  bmp.width = 100;
  bmp.height = 10;
  bmp.rows.assign(10, Bytes(300, 0x55));
  OpenedImage opened = OpenImageFile(dir.Write("big.bmp", BuildBmp(bmp)));
  ASSERT_TRUE(opened.image);
  ASSERT_GT(opened.image->size(), 1000u);

  // The limit holds in the child process alone; the parent goes on to inspect the files that the
  // child left.
  EXPECT_EXIT(SaveUnderSizeLimit(target, *opened.image, 512), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFileBytes(target), SmallFile(1));
  EXPECT_EQ(::pixmuta::testing::SavingFiles(dir.path()), std::vector<std::string>{});
}
#endif

TEST(WriteBmp, RefusesABlockShorterThanItsBfSize) {
  TempDir dir;
  const fs::path target = dir.Write("keep.bmp", SmallFile(3));
  ImageBuffer broken;
  broken.bytes = SmallFile(4);
  // Now bfSize is one more than the bytes present. The save must be refused before the target is
  // touched, as writing bfSize bytes would read past the block.
  broken.bytes.pop_back();
  EXPECT_FALSE(WriteBmp(target, broken));
  EXPECT_EQ(ReadFileBytes(target), SmallFile(3));
}

}  // namespace
}  // namespace pixmuta::image
