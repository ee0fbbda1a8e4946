// Opening images: from the command line, through the Open dialog, and the refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "resources/resource_ids.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

std::vector<char> FileBytes(const std::filesystem::path& path) {
  // Binary mode here and in WriteBytes keeps line-end bytes from being translated, which would
  // shift the offsets the fixtures rely on.
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  // Truncating matters for fixtures made shorter: without it, old bytes could remain behind the
  // new ones.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(ViewOpen, CommandLinePathOpensAtFullSize) {
  const std::filesystem::path sample = WinePath(SampleImage("pattern.bmp"));
  const ImagePixels expected = ReadImagePixels(sample);
  ASSERT_GT(expected.width, 0);
  AppSession session(sample.wstring());
  // The image may not be open yet when the session has started, so the test pumps until it is.
  ASSERT_TRUE(PumpUntil(HasOpenImage));
  EXPECT_EQ(Wide("Pixmuta - pattern.bmp [") + std::to_wstring(expected.width) + L"×" +
                std::to_wstring(expected.height) + Wide("] (100％)"),
            FrameTitle());
  // Position 4 of the zoom menu is 100 %.
  EXPECT_EQ(4, CheckedZoomPosition());
  EXPECT_FALSE(IsModified());
  // At 100 % the view shows the image pixel for pixel from its top-left corner.
  const Rgb corner = expected.at(0, 0);
  EXPECT_EQ(corner, ToRgb(WindowPixel(ViewWindow(), 0, 0)));
  // A second point inside the image, since the corner alone would also match at another zoom.
  const Rgb inner = expected.at(expected.width / 2, expected.height / 3);
  EXPECT_EQ(inner, ToRgb(WindowPixel(ViewWindow(), expected.width / 2, expected.height / 3)));
}

TEST(ViewOpen, OpenDialogOpensThePgmChosen) {
  AppSession session;
  BoxAnswers answers;
  answers.PushFileName(WinePath(SampleImage("gray.pgm")));
  Command(IDM_OPEN);
  ASSERT_TRUE(PumpUntil(HasOpenImage));
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_TRUE(answers.seen()[0].fileDialog);
  // Only the start of the title is compared; the size after the bracket depends on the sample.
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - gray.pgm [")));
}

TEST(ViewOpen, CancelledOpenDialogKeepsTheImage) {
  AppSession session(WinePath(SampleImage("pattern.bmp")).wstring());
  ASSERT_TRUE(PumpUntil(HasOpenImage));
  // Taken before the dialog, so that name, size and zoom are all compared afterwards.
  const std::wstring title = FrameTitle();
  BoxAnswers answers;
  answers.PushCancel();
  Command(IDM_OPEN);
  Pump();
  EXPECT_EQ(1u, answers.seen().size());
  EXPECT_TRUE(HasOpenImage());
  EXPECT_EQ(title, FrameTitle());
}

struct RefusedFile {
  const char* name;
  const char* message;
  // How the line under the message, after the file's name, begins.
  const char* reason;
  // Turns a valid 24-bit BMP into the fixture.
  void (*spoil)(std::vector<char>& bytes);
};

// A PNG cut short in its image data.
void TruncatedPng(std::vector<char>& bytes) {
  bytes = FileBytes(WinePath(std::filesystem::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" /
                             "broken.png"));
}

const RefusedFile kRefusedFiles[] = {
    {"notes.txt", "ファイルが開けません", "its contents are damaged or not an image",
     [](std::vector<char>& bytes) {
       bytes.assign({'h', 'e', 'l', 'l', 'o', '\n'});
     }},
    {"notes.jpg", "ファイルが開けません", "its contents are damaged or not an image",
     [](std::vector<char>& bytes) {
       bytes.assign({'h', 'e', 'l', 'l', 'o', '\n'});
     }},
    {"empty.png", "ファイルが開けません", "the file is empty",
     [](std::vector<char>& bytes) { bytes.clear(); }},
    {"cut.png", "ファイルが開けません", "its contents are damaged", TruncatedPng},
    {"rle.bmp", "圧縮されています", "its contents are damaged or not an image",
     [](std::vector<char>& bytes) {
       // Offset 30 is the 14-byte file header plus 16 into the info header. The field is
       // little-endian and was 0, so setting its low byte makes it 1.
       bytes[30] = 1; /* biCompression: BI_RLE8 */
     }},
    {"cut.bmp", "ファイルが開けません", "its contents are damaged or not an image",
     [](std::vector<char>& bytes) { bytes.resize(40); }},
    {"cut_rows.bmp", "ファイルが開けません", "its contents are damaged or not an image",
     [](std::vector<char>& bytes) { bytes.resize(bytes.size() - 20); }},
};

TEST(ViewOpen, RefusedFilesShowTheirMessageNameAndReasonAndKeepTheOpenImage) {
  for (const RefusedFile& fixture : kRefusedFiles) {
    SCOPED_TRACE(fixture.name);
    const std::filesystem::path sample = WinePath(SampleImage("pattern.bmp"));
    const ImagePixels expected = ReadImagePixels(sample);
    AppSession session(sample.wstring());
    ASSERT_TRUE(PumpUntil(HasOpenImage));
    const std::wstring title = FrameTitle();
    const std::filesystem::path path = session.dir() / fixture.name;
    WriteTestBmp(path, 8, 6, PositionColour);
    std::vector<char> bytes = FileBytes(path);
    fixture.spoil(bytes);
    WriteBytes(path, bytes);

    BoxAnswers answers;
    answers.Push(IDOK);
    OpenByPath(path);
    ASSERT_EQ(1u, answers.seen().size());
    EXPECT_EQ(Wide("エラー"), answers.seen()[0].caption);
    const std::wstring head = Wide(fixture.message) + L"\n" + path.filename().wstring() + L": ";
    const std::wstring& text = answers.seen()[0].text;
    EXPECT_EQ(head, text.substr(0, head.size()));
    EXPECT_EQ(Wide(fixture.reason), text.substr(head.size(), std::strlen(fixture.reason)));
    // What was open stays: the image, its title and its pixels.
    EXPECT_TRUE(HasOpenImage());
    EXPECT_EQ(title, FrameTitle());
    EXPECT_EQ(expected.at(0, 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
    const int x = expected.width / 2, y = expected.height / 3;
    EXPECT_EQ(expected.at(x, y), ToRgb(WindowPixel(ViewWindow(), x, y)));
  }
}

TEST(ViewOpen, RefusedFileWithNothingOpenLeavesTheViewEmpty) {
  AppSession session;
  const std::filesystem::path path = session.dir() / "empty.bmp";
  WriteBytes(path, {});
  BoxAnswers answers;
  answers.Push(IDOK);
  OpenByPath(path);
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(Wide("ファイルが開けません") + L"\nempty.bmp: " + Wide("the file is empty"),
            answers.seen()[0].text);
  EXPECT_FALSE(HasOpenImage());
  EXPECT_EQ(L"Pixmuta", FrameTitle());
  EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), 2, 2));
}

}  // namespace
}  // namespace pixmuta::gui_test
