// What pixmuta-cli says when a file or a filter fails: every line starts with
// "pixmuta-cli: ", names the file, and says why where the file system or the reader tells;
// the system's own texts stand unchanged before the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "jpeg_fixture.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

const fs::path kSamples = fs::path(PIXMUTA_SOURCE_DIR) / "samples";

// Whether this process can be refused a file by its permissions (a superuser never is).
bool PermissionsApply() { return geteuid() != 0; }

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kSamples / "gray.pgm", dir / "gray.pgm");
    fs::create_directory(dir / "folder.bmp");
    WriteFileText(dir / "empty.bmp", "");
    WriteFileText(dir / "notes.txt", "not an image\n");
    WriteFileText(dir / "cut.bmp", "BM but nothing more\n");
    WriteFileText(dir / "cut.ppm", "P6\n4 4\n255\nabc");
    std::string compressed = ReadFileText(kSamples / "palette.bmp");
    compressed[30] = 1;  // biCompression
    WriteFileText(dir / "compressed.bmp", compressed);
    testing::PngLayout png;
    png.width = 2;
    png.height = 2;
    png.samples = {1, 2, 3, 4};
    WriteFileText(dir / "cut.png", testing::MakePng(png).substr(0, 40));
    testing::JpegLayout jpeg;
    jpeg.width = 16;
    jpeg.height = 16;
    jpeg.components = 1;
    jpeg.samples.assign(256, 99);
    const std::string whole = testing::MakeJpeg(jpeg);
    WriteFileText(dir / "cut.jpg", whole.substr(0, whole.size() / 2));
    WriteFileText(dir / "locked.pgm", ReadFileText(kSamples / "gray.pgm"));
    fs::permissions(dir / "locked.pgm", fs::perms::none);
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  }
  void TearDown() override {
    fs::permissions(dir / "locked", fs::perms::owner_all);
    fs::permissions(dir / "locked.pgm", fs::perms::owner_all);
  }
  TempDir dir;
};

TEST_F(Messages, EachFailureSaysWhatAndWhy) {
  const std::string cannotOpen = u8"ファイルが開けません";
  const std::string cannotSave = u8"ファイルの保存に失敗しました";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"missing.bmp", "out.bmp"},
       "pixmuta-cli: missing.bmp: " + cannotOpen + ": there is no such file\n"},
      {{"folder.bmp", "out.bmp"}, "pixmuta-cli: folder.bmp: " + cannotOpen + ": it is a folder\n"},
      {{"empty.bmp", "out.bmp"}, "pixmuta-cli: empty.bmp: " + cannotOpen + ": the file is empty\n"},
      {{"notes.txt", "out.bmp"},
       "pixmuta-cli: notes.txt: " + cannotOpen +
           ": it is not an image of a known format (BMP, PPM, PGM, PNG or JPEG)\n"},
      {{"cut.bmp", "out.bmp"},
       "pixmuta-cli: cut.bmp: " + cannotOpen +
           ": the BMP is damaged, cut short or of a kind that is not read\n"},
      {{"cut.ppm", "out.bmp"},
       "pixmuta-cli: cut.ppm: " + cannotOpen +
           ": the PPM or PGM is damaged, cut short or of a kind that is not read\n"},
      {{"compressed.bmp", "out.bmp"}, u8"pixmuta-cli: compressed.bmp: 圧縮されています\n"},
      {{"cut.png", "out.bmp"},
       "pixmuta-cli: cut.png: the PNG cannot be read: the file ends too soon\n"},
      {{"cut.jpg", "out.bmp"},
       "pixmuta-cli: cut.jpg: the JPEG cannot be read: Premature end of JPEG file\n"},
      {{"--histogram", "notes.txt"},
       "pixmuta-cli: notes.txt: " + cannotOpen +
           ": it is not an image of a known format (BMP, PPM, PGM, PNG or JPEG)\n"},
      {{"--output-dir", "out", "missing.bmp"},
       "pixmuta-cli: missing.bmp: " + cannotOpen + ": there is no such file\n"},
      {{"gray.pgm", "nowhere/out.bmp"},
       "pixmuta-cli: nowhere/out.bmp: " + cannotSave + ": there is no folder nowhere\n"},
      {{"gray.pgm", "folder.bmp"}, "pixmuta-cli: folder.bmp: " + cannotSave + ": it is a folder\n"},
      {{"-g", "g", "-r", u8"\"あ\"+nosuch", "gray.pgm", "out.bmp"},
       // あ is two bytes of Shift-JIS and two columns wide: the caret stands under nosuch.
       u8"pixmuta-cli: 式1：名前 nosuch が存在しません\n  \"あ\"+nosuch\n       ^~~~~~\n"},
      {{"-a", "1+(2*", "--output-dir", "out", "gray.pgm"},
       u8"pixmuta-cli: 式1：()が合いません\n  1+(2*\n    ^~~\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const CliOutcome outcome = RunCliIn(dir.path(), c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  }
}

TEST_F(Messages, PermissionDeniedIsTold) {
  if (!PermissionsApply()) GTEST_SKIP() << "a superuser is never refused a file";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"locked.pgm", "out.bmp"},
       u8"pixmuta-cli: locked.pgm: ファイルが開けません: permission denied\n"},
      {{"gray.pgm", "locked/out.bmp"},
       u8"pixmuta-cli: locked/out.bmp: ファイルの保存に失敗しました: permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const CliOutcome outcome = RunCliIn(dir.path(), c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
}  // namespace pixmuta::cli
