// Starting with a path on the command line: the path alone, or in one pair of quotes, opens
// the file as Open would; anything else is taken as it stands.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

std::wstring Quoted(const std::filesystem::path& path) { return L"\"" + path.wstring() + L"\""; }

std::wstring PatternTitle() { return Wide("Pixmuta - pattern.bmp [162×120] (100％)"); }

TEST(StartWithPath, OpensAPlainPath) {
  AppSession session(SampleImage("pattern.bmp").wstring());
  ASSERT_TRUE(PumpUntil(HasOpenImage, 3000));
  EXPECT_EQ(FrameTitle(), PatternTitle());
  EXPECT_EQ(CurrentImagePixels().pixels, ReadImagePixels(SampleImage("pattern.bmp")).pixels);
}

TEST(StartWithPath, OpensAQuotedPath) {
  AppSession session(Quoted(SampleImage("pattern.bmp")));
  ASSERT_TRUE(PumpUntil(HasOpenImage, 3000));
  EXPECT_EQ(FrameTitle(), PatternTitle());
}

class PathWithSpaces : public ::testing::TestWithParam<bool> {};

TEST_P(PathWithSpaces, OpensWithOrWithoutQuotes) {
  testing::TempDir folder;
  const std::filesystem::path image = WinePath(folder / "my picture.bmp");
  WriteTestBmp(image, 3, 2, PositionColour);
  AppSession session(GetParam() ? Quoted(image) : image.wstring());
  ASSERT_TRUE(PumpUntil(HasOpenImage, 3000));
  EXPECT_EQ(FrameTitle(), Wide("Pixmuta - my picture.bmp [3×2] (100％)"));
}

INSTANTIATE_TEST_SUITE_P(Quoting, PathWithSpaces, ::testing::Bool());

class UnopenableCommandLine : public ::testing::TestWithParam<std::wstring> {};

TEST_P(UnopenableCommandLine, SaysTheFileCannotBeOpened) {
  BoxAnswers boxes;
  boxes.Push(IDOK);
  AppSession session(GetParam());
  ASSERT_TRUE(PumpUntil([&] { return boxes.pending() == 0; }, 3000));
  Pump();
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].caption, Wide("エラー"));
  EXPECT_PRED2(BeginsWith, boxes.seen()[0].text,
               OpenFailureHead("ファイルが開けません", std::filesystem::path(GetParam())));
  EXPECT_FALSE(HasOpenImage());
  EXPECT_EQ(FrameTitle(), L"Pixmuta");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UnopenableCommandLine,
    ::testing::Values(std::wstring(L"C:\\no such folder\\missing.bmp"),
                      // Two quoted paths are not one path: the line stays as given.
                      Quoted(SampleImage("pattern.bmp")) + L" " + Quoted(SampleImage("gray.pgm")),
                      // A quote at one end only is kept too.
                      L"\"" + SampleImage("pattern.bmp").wstring()));

TEST(StartWithoutPath, OpensNothing) {
  BoxAnswers boxes;
  AppSession session;
  PumpUntil([] { return false; }, 200);
  EXPECT_FALSE(HasOpenImage());
  EXPECT_EQ(FrameTitle(), L"Pixmuta");
  EXPECT_TRUE(boxes.seen().empty());
}

}  // namespace
}  // namespace pixmuta::gui_test
