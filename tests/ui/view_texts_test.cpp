#include "ui/logic/view_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace pixmuta::ui {
namespace {

TEST(ViewTexts, TitleNamesTheFileSizeAndZoom) {
  EXPECT_EQ(ViewTitle("C:\\images\\sunset.bmp", 640, 480, 100),
            "Pixmuta - sunset.bmp [640×480] (100％)");
  EXPECT_EQ(ViewTitle("pattern.ppm", 1, 2, 1600), "Pixmuta - pattern.ppm [1×2] (1600％)");
  EXPECT_EQ(ViewTitle(), "Pixmuta");
}

TEST(ViewTexts, FileNameIsThePartAfterTheLastBackslash) {
  // 表 and ソ end in the byte of a backslash.
  const std::string hyou = "表";
  // These checks make sure that literals are in a double-byte code page. In UTF-8 the character
  // has three bytes, none of them a backslash, and the cases below would prove nothing. A plain
  // byte search would cut 表.bmp down to .bmp.
  ASSERT_EQ(hyou.size(), 2u);
  ASSERT_EQ(hyou[1], '\\');
  struct Case {
    std::string path, name;
  };
  const Case cases[] = {
      {"C:\\a\\b.bmp", "b.bmp"},
      {"b.bmp", "b.bmp"},
      {"C:\\a\\", ""},
      {"", ""},
      {"C:\\写真\\表.bmp", "表.bmp"},
      {"C:\\ソフト\\画像ﾌｧｲﾙ.bmp", "画像ﾌｧｲﾙ.bmp"},
      {"D:\\表示", "表示"},
      {"\\\\server\\share\\x.pgm", "x.pgm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNamePart(c.path), c.name);
  }
}

TEST(ViewTexts, SelectionReadOut) {
  // Corners appear in the order given, while the size counts both ends: 5 - 2 + 1 = 4 wide and 7 -
  // 3 + 1 = 5 high. If the corners share a column or a row, the text names the whole image
  // instead.
  struct Case {
    image::SelectionRect selection;
    std::string text;
  };
  const Case cases[] = {
      {{2, 3, 5, 7}, "(2,3)-(5,7)  ｸﾘｯﾌﾟ[4×5]"},     {{5, 7, 2, 3}, "(5,7)-(2,3)  ｸﾘｯﾌﾟ[4×5]"},
      {{4, 1, 5, 9}, "(4,1)-(5,9)  ｸﾘｯﾌﾟ[2×9]"},     {{0, 0, 0, 0}, "(0,0)-(39,29)  ｸﾘｯﾌﾟ[40×30]"},
      {{4, 1, 4, 9}, "(0,0)-(39,29)  ｸﾘｯﾌﾟ[40×30]"}, {{2, 8, 30, 8}, "(0,0)-(39,29)  ｸﾘｯﾌﾟ[40×30]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SelectionText(c.selection, 40, 30), c.text);
  }
}

TEST(ViewTexts, TheSelectedPartIsReadOutAsTheDragShowsIt) {
  struct Case {
    image::SelectionRect selection;
    std::string text;
  };
  const Case cases[] = {
      {{2, 3, 5, 7}, "(2,3)-(5,7)  ｸﾘｯﾌﾟ[4×5]"},
      {{5, 7, 2, 3}, "(5,7)-(2,3)  ｸﾘｯﾌﾟ[4×5]"},
      {{0, 0, 39, 29}, "(0,0)-(39,29)  ｸﾘｯﾌﾟ[40×30]"},
      // Nothing selected: no read-out at all.
      {{0, 0, 0, 0}, ""},
      {{4, 1, 4, 9}, ""},
      {{2, 8, 30, 8}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SelectedPartText(c.selection, 40, 30), c.text);
  }
}

TEST(ViewTexts, PixelReadOut) {
  EXPECT_EQ(PixelText(3, 4, 255, 0, 17), "X:3 Y:4  RGB(255,0,17)");
  EXPECT_EQ(PixelText(3999, 0, 0, 0, 0), "X:3999 Y:0  RGB(0,0,0)");
}

}  // namespace
}  // namespace pixmuta::ui
