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

// Provokes failures of the command-line program and compares the exit status and the whole
// standard error text with what is expected, so an extra line fails as much as a wrong one. The
// fixture fills a folder with good, damaged and locked files before each test and gives the rights
// back afterwards. Tables of cases then name those files as arguments, or feed bytes through
// standard input, where some reasons are worded differently than for files. A further test puts a
// terminal in place of standard input.
const fs::path kSamples = fs::path(PIXMUTA_SOURCE_DIR) / "samples";

// Whether this process can be refused a file by its permissions (a superuser never is).
bool PermissionsApply() { return geteuid() != 0; }

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kSamples / "gray.pgm", dir / "gray.pgm");
    // A folder with an image's extension, used once as input and once as output.
    fs::create_directory(dir / "folder.bmp");
    WriteFileText(dir / "empty.bmp", "");
    WriteFileText(dir / "notes.txt", "not an image\n");
    // The first two bytes mark it as a BMP, but its 20 bytes are too few for the headers, so it
    // gets the message for a damaged BMP and not the one for an unknown format.
    WriteFileText(dir / "cut.bmp", "BM but nothing more\n");
    // A 4 x 4 image of three bytes a pixel needs 48 bytes after the header; only 3 follow.
    WriteFileText(dir / "cut.ppm", "P6\n4 4\n255\nabc");
    std::string compressed = ReadFileText(kSamples / "palette.bmp");
    // The field lies 16 bytes into the info header, which follows 14 bytes of file header. The
    // value 1 claims run-length encoding while the pixel data stay as they were, so the refusal
    // must come from the header.
    compressed[30] = 1;  // biCompression
    WriteFileText(dir / "compressed.bmp", compressed);
    testing::PngLayout png;
    png.width = 2;
    png.height = 2;
    png.samples = {1, 2, 3, 4};
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes stop 7 bytes into the
    // next chunk: the file is recognised but cannot be read to its end.
    WriteFileText(dir / "cut.png", testing::MakePng(png).substr(0, 40));
    testing::JpegLayout jpeg;
    jpeg.width = 16;
    jpeg.height = 16;
    jpeg.components = 1;
    // 16 x 16 samples of one component make 256.
    jpeg.samples.assign(256, 99);
    const std::string whole = testing::MakeJpeg(jpeg);
    WriteFileText(dir / "cut.jpg", whole.substr(0, whole.size() / 2));
    WriteFileText(dir / "locked.pgm", ReadFileText(kSamples / "gray.pgm"));
    // The rights go only after the contents are written, since an ordinary user could not write
    // the file without them.
    fs::permissions(dir / "locked.pgm", fs::perms::none);
    fs::create_directory(dir / "locked");
    // Without the write right the folder can be entered and listed, but no file can be created in
    // it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  }
  // Runs before dir is destroyed, so whatever happens to the folder then meets no locked entry.
  // Both paths must still exist, or fs::permissions throws; a test may not delete or rename them.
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
      {{"compressed.bmp", "out.bmp"},
       u8"pixmuta-cli: compressed.bmp: 圧縮されています: the BMP's pixels are stored compressed"
       " (RLE or another method), which is not read\n"},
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
      {{"gray.pgm", "notes.txt/out.bmp"},
       "pixmuta-cli: notes.txt/out.bmp: " + cannotSave + ": notes.txt is not a folder\n"},
      {{"-a", "r", "--output-dir", "notes.txt", "gray.pgm"},
       "pixmuta-cli: the output folder notes.txt cannot be made: it is not a folder\n"},
      {{"-a", "r", "--output-dir", "notes.txt/sub", "gray.pgm"},
       "pixmuta-cli: the output folder notes.txt/sub cannot be made: notes.txt is not a folder\n"},
      {{"-a", "r", "--output-dir", "/proc", "gray.pgm"},
       "pixmuta-cli: gray.pgm: /proc/gray.ppm: " + cannotSave +
           ": no file can be made in /proc: no such file or directory\n"},
      {{"-a", "r", "--output-dir", "/proc/pixmuta-out", "gray.pgm"},
       "pixmuta-cli: the output folder /proc/pixmuta-out cannot be made: no such file or"
       " directory\n"},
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

// A 54-byte BMP header of a 1 x 1 24-bit image, with bfSize, biWidth and bfOffBits given.
std::string BmpHeader(std::uint32_t fileSize, std::uint32_t width, std::uint32_t offBits) {
  // The result is headers only, 14 + 40 bytes. A caller adds the row itself: one pixel of 3 bytes,
  // padded to 4, which is why the cases pass 58 as the file size and append "abcd".
  std::string bmp = "BM";
  const auto put = [&bmp](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bmp.push_back(char(value >> (8 * i)));
  };
  put(fileSize, 4);
  put(0, 4);
  put(offBits, 4);
  put(40, 4);
  put(width, 4);
  put(1, 4);
  put(1, 2);
  put(24, 2);
  // The first of these zeros is the compression field, meaning uncompressed; the rest are sizes,
  // resolutions and colour counts that may stay 0.
  for (int i = 0; i < 6; ++i) put(0, 4);
  return bmp;
}

// Each case damages one thing. Rows beginning at byte 10 would lie inside the 54 bytes of headers,
// and a file size of 0xFFFFFFF0 is 4294967280, above the limit of 2147483647, though only 58 bytes
// are sent.
TEST_F(Messages, StandardInputThatIsRefusedSaysWhy) {
  const std::string cannotOpen = u8"pixmuta-cli: standard input: ファイルが開けません: ";
  testing::PngLayout png;
  png.width = 2;
  png.height = 2;
  png.samples = {1, 2, 3, 4};
  testing::JpegLayout jpeg;
  jpeg.width = 16;
  jpeg.height = 16;
  jpeg.components = 1;
  jpeg.samples.assign(256, 99);
  // Half of the file keeps the start that marks it as a JPEG, so the reader begins and then runs
  // out of data.
  const std::string wholeJpeg = testing::MakeJpeg(jpeg);
  struct Case {
    const char* what;
    std::string input;
    std::string err;
  } cases[] = {
      {"nothing", "", cannotOpen + "there is nothing on standard input\n"},
      {"text", "not an image\n",
       cannotOpen + "it is not an image of a known format (BMP, PPM, PGM, PNG or JPEG)\n"},
      {"one byte of a BMP", "B",
       cannotOpen + "it is not an image of a known format (BMP, PPM, PGM, PNG or JPEG)\n"},
      {"a BMP cut short", BmpHeader(58, 1, 54).substr(0, 30),
       cannotOpen + "the image ends early\n"},
      {"a PPM cut short", "P6\n4 4\n255\nabc", cannotOpen + "the image ends early\n"},
      {"a BMP of width 0", BmpHeader(58, 0, 54) + "abcd",
       cannotOpen + "the BMP is damaged or of a kind that is not read\n"},
      {"a BMP whose rows begin inside its headers", BmpHeader(58, 1, 10) + "abcd",
       cannotOpen + "the BMP is damaged, cut short or of a kind that is not read\n"},
      {"a PPM whose height is no number", "P6\n4 x\n255\n",
       cannotOpen + "the PPM or PGM is damaged or of a kind that is not read\n"},
      {"a BMP larger than an image may be", BmpHeader(0xFFFFFFF0, 1, 54) + "abcd",
       cannotOpen + "the image is larger than the limit of 2147483647 bytes\n"},
      {"a JPEG of stray bytes", std::string("\xFF\xD8\xFF\xE0\0\0", 6) + std::string(5000, '\0'),
       cannotOpen + "the JPEG is damaged\n"},
      {"a PNG cut short", testing::MakePng(png).substr(0, 40),
       "pixmuta-cli: standard input: the PNG cannot be read: the file ends too soon\n"},
      {"a JPEG cut short", wholeJpeg.substr(0, wholeJpeg.size() / 2),
       "pixmuta-cli: standard input: the JPEG cannot be read: Premature end of JPEG file\n"},
  };
  for (const Case& c : cases) {
    // The label stands in the trace because the inputs can be empty or binary.
    SCOPED_TRACE(c.what);
    const CliOutcome outcome = testing::RunCliWithInput(dir.path(), {"-", "out.bmp"}, c.input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  }
}

TEST_F(Messages, StandardInputOnATerminalIsRefusedAtOnce) {
  // Nothing is ever typed: a program that waited for the terminal would never end.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-", "out.bmp"}, std::vector<std::string>{"--histogram", "-"}}) {
    // The first argument is enough to tell the conversion from the histogram run.
    SCOPED_TRACE(arguments[0]);
    const CliOutcome outcome = testing::RunCliWithInputOnTerminal(dir.path(), arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              u8"pixmuta-cli: standard input: ファイルが開けません: it is a terminal, which cannot "
              u8"give an image: give an INPUT file name instead of '-', or send an image to "
              u8"standard input from a file or a pipe\n");
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  }
}

TEST_F(Messages, PermissionDeniedIsTold) {
  // The skip leaves the test body at once, but TearDown still runs and restores the rights.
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
  // The first case is refused on reading its input; the second reads a good image and is refused
  // only when it creates the output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const CliOutcome outcome = RunCliIn(dir.path(), c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
}  // namespace pixmuta::cli
