#include <gtest/gtest.h>

#include <string>

#include "ui/logic/settings_text.h"

namespace pixmuta::ui {
namespace {

// Every setting away from its default, with a Japanese name among the paths.
Settings FullSettings() {
  Settings s;
  s.frame = ScreenRect{-1200, 40, -200, 800};
  s.frameMaximised = true;
  s.filterDialog = ScreenPoint{910, 12};
  s.filterDialogSize = WindowSize{720, 260};
  s.histogramDialog = ScreenPoint{-5, 600};
  s.preview = true;
  s.openFolder = u8"C:\\Users\\花子\\写真";
  s.saveFolder = "D:\\out & back";
  s.recentFiles = {u8"C:\\Users\\花子\\写真\\ﾈｺ.png", "D:\\a=b.bmp", "\\\\server\\share\\c.jpg"};
  return s;
}

template <typename T>
void ExpectSameOptional(const std::optional<T>& a, const std::optional<T>& b) {
  ASSERT_EQ(a.has_value(), b.has_value());
  if (a) {
    EXPECT_TRUE(*a == *b);
  }
}

void ExpectSame(const Settings& a, const Settings& b) {
  ExpectSameOptional(a.frame, b.frame);
  EXPECT_EQ(a.frameMaximised, b.frameMaximised);
  ExpectSameOptional(a.filterDialog, b.filterDialog);
  ExpectSameOptional(a.filterDialogSize, b.filterDialogSize);
  ExpectSameOptional(a.histogramDialog, b.histogramDialog);
  EXPECT_EQ(a.preview, b.preview);
  EXPECT_EQ(a.openFolder, b.openFolder);
  EXPECT_EQ(a.saveFolder, b.saveFolder);
  EXPECT_EQ(a.recentFiles, b.recentFiles);
}

TEST(SettingsText, WrittenSettingsReadBackTheSame) {
  const Settings full = FullSettings();
  ExpectSame(ParseSettings(FormatSettings(full)), full);
  ExpectSame(ParseSettings(FormatSettings(Settings{})), Settings{});
}

TEST(SettingsText, TheTextIsOneKeyAndValuePerLine) {
  Settings s;
  s.frame = ScreenRect{10, 20, 810, 620};
  s.recentFiles = {"C:\\b.png", "C:\\a.bmp"};
  EXPECT_EQ(FormatSettings(s),
            "; Pixmuta's settings, kept from one run to the next (UTF-8)\n"
            "window=10,20,810,620\nwindow_maximised=0\npreview=0\n"
            "recent=C:\\b.png\nrecent=C:\\a.bmp\n");
}

// Each damaged line leaves its setting at the default and the good lines beside it count.
TEST(SettingsText, ADamagedValueKeepsTheDefault) {
  const char* damaged[] = {
      "window=10,20,810",
      "window=10,20,810,620,5",
      "window=10,20,5,620",
      "window=10,20,10,620",
      "window=a,20,810,620",
      "window=10,,810,620",
      "window=10, 20,810,620",
      "window=+10,20,810,620",
      "window=0,0,200000,100",
      "window=99999999,0,10,10",
      "window=-,0,10,10",
      "window=",
      "window_maximised=2",
      "window_maximised=yes",
      "preview=",
      "preview=11",
      "filter_dialog=5",
      "filter_dialog=5,6,7",
      "filter_dialog_size=600",
      "filter_dialog_size=0,200",
      "filter_dialog_size=600,-1",
      "filter_dialog_size=200000,200",
      "histogram_dialog=x,1",
      "open_folder=",
      "open_folder=C:\\a\tb",
      "save_folder=\xFF\xFE",
      "save_folder=C:\\\xE5\x86",
      "recent=\xC0\xAF",
      "recent=\xED\xA0\x80.png",
      "recent=",
  };
  for (const char* line : damaged) {
    SCOPED_TRACE(line);
    const Settings read = ParseSettings(std::string("recent=C:\\kept.png\n") + line + "\n");
    Settings expected;
    expected.recentFiles = {"C:\\kept.png"};
    ExpectSame(read, expected);
  }
}

TEST(SettingsText, OddLinesArePassedOver) {
  const std::string text =
      "\xEF\xBB\xBF; a comment=1\r\n"
      "[Pixmuta]\r\n"
      "\r\n"
      "no equals sign\r\n"
      "colour=blue\r\n"
      "Preview=1\r\n"
      "preview=1\r\n"
      "window=1,2,3,4\r\n"
      "window=oops\r\n";
  const Settings read = ParseSettings(text);
  EXPECT_TRUE(read.preview);
  ASSERT_TRUE(read.frame.has_value());
  EXPECT_TRUE(*read.frame == (ScreenRect{1, 2, 3, 4}));
}

TEST(SettingsText, TheRecentListKeepsEightDistinctFilesInOrder) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "recent=C:\\f" + std::to_string(i) + ".png\n";
  text = "recent=C:\\F3.PNG\n" + text;  // the same file as f3, in another case
  const Settings read = ParseSettings(text);
  const std::vector<std::string> expected = {"C:\\F3.PNG", "C:\\f0.png", "C:\\f1.png",
                                             "C:\\f2.png", "C:\\f4.png", "C:\\f5.png",
                                             "C:\\f6.png", "C:\\f7.png"};
  EXPECT_EQ(read.recentFiles, expected);
}

TEST(SettingsText, StoredPaths) {
  EXPECT_TRUE(
      IsStoredPath(u8"C:\\写真\\ﾈｺ"
                   "\xF0\x9F\x98\x80.png"));
  EXPECT_TRUE(IsStoredPath(std::string(kStoredPathBytes, 'a')));
  EXPECT_FALSE(IsStoredPath(std::string(kStoredPathBytes + 1, 'a')));
  EXPECT_FALSE(IsStoredPath("C:\\a\x7F"));
  EXPECT_FALSE(IsStoredPath("\xE0\x80\xAF"));      // an overlong "/"
  EXPECT_FALSE(IsStoredPath("\xF4\x90\x80\x80"));  // past U+10FFFF
}

}  // namespace
}  // namespace pixmuta::ui
