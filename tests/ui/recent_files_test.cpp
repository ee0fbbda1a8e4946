#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/logic/recent_files.h"

namespace pixmuta::ui {
namespace {

TEST(RecentFiles, SamePathAsWindowsComparesNames) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"C:\\Photos\\A.png", "c:\\photos\\a.PNG", true},
      {"C:/Photos/a.png", "C:\\Photos\\a.png", true},
      {u8"C:\\Ｐｈｏｔｏ\\é.png", u8"C:\\ｐｈｏｔｏ\\É.png", true},
      {u8"C:\\写真\\a.png", u8"C:\\写真\\A.png", true},
      {u8"C:\\写真\\a.png", u8"C:\\写具\\a.png", false},
      {"C:\\a.png", "C:\\a.png ", false},
      {"C:\\a.png", "C:\\b.png", false},
      {u8"C:\\×", u8"C:\\÷", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SamePath(c.a, c.b), c.same);
    EXPECT_EQ(SamePath(c.b, c.a), c.same);
  }
}

TEST(RecentFiles, TheLatestComesFirstOnceAndTheOldestGoes) {
  std::vector<std::string> list;
  for (const char* path : {"C:\\1.bmp", "C:\\2.bmp", "C:\\3.bmp", "C:\\4.bmp"})
    AddRecentFile(list, path, 3);
  EXPECT_EQ(list, (std::vector<std::string>{"C:\\4.bmp", "C:\\3.bmp", "C:\\2.bmp"}));
  AddRecentFile(list, "c:\\2.BMP", 3);
  EXPECT_EQ(list, (std::vector<std::string>{"c:\\2.BMP", "C:\\4.bmp", "C:\\3.bmp"}));
  EXPECT_TRUE(RemoveRecentFile(list, "C:\\4.BMP"));
  EXPECT_FALSE(RemoveRecentFile(list, "C:\\4.bmp"));
  EXPECT_EQ(list, (std::vector<std::string>{"c:\\2.BMP", "C:\\3.bmp"}));
}

TEST(RecentFiles, MenuLabels) {
  EXPECT_EQ(RecentMenuLabel(0, "C:\\photo.png"), "&1 C:\\photo.png");
  EXPECT_EQ(RecentMenuLabel(7, "C:\\Tom & Jerry\\a&b.png"), "&8 C:\\Tom && Jerry\\a&&b.png");
  EXPECT_EQ(RecentMenuLabel(2, u8"C:\\写真\\ﾈｺ.png"), u8"&3 C:\\写真\\ﾈｺ.png");

  // Sixty characters stay whole; one more, and the middle gives way to the file name.
  const std::string sixty = "C:\\" + std::string(47, 'd') + "\\photo.png";
  ASSERT_EQ(sixty.size(), kRecentLabelChars);
  EXPECT_EQ(RecentMenuLabel(0, sixty), "&1 " + sixty);
  std::string kanji;
  for (int i = 0; i < 15; ++i) kanji += u8"写真";
  const std::string longer = "C:\\" + std::string(20, 'd') + "\\" + kanji + "\\photo.png";
  // 64 characters: the first 47 stay, then "..." and the name.
  std::string head;
  for (int i = 0; i < 11; ++i) head += u8"写真";
  head += u8"写";
  EXPECT_EQ(RecentMenuLabel(0, longer),
            "&1 C:\\" + std::string(20, 'd') + "\\" + head + "...\\photo.png");

  // A file name too long to leave room for the beginning keeps its own end.
  const std::string name(80, 'n');
  EXPECT_EQ(RecentMenuLabel(0, "C:\\" + name), "&1 ..." + std::string(57, 'n'));
}

}  // namespace
}  // namespace pixmuta::ui
