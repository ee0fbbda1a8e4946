#include "filter/filter_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace pixmuta::filter {
namespace {

using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;

#ifdef _WIN32
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

// The last line gets a line end too, so a test that wants an unfinished last line adds it
// afterwards, as in Lines({"#old", "1", "2"}) + "3".
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  return text;
}

// The buffers start out holding a known text, so a test can tell a buffer that was set to an empty
// text from one that was not written. The fill is copied without a length check and must fit in
// kLinePieceSize with its terminator.
struct Expressions {
  char red[kLinePieceSize];
  char green[kLinePieceSize];
  char blue[kLinePieceSize];
  explicit Expressions(const char* fill = "old") {
    std::strcpy(red, fill);
    std::strcpy(green, fill);
    std::strcpy(blue, fill);
  }
  // The result tells whether the file could be read, not whether the name was found: an unknown
  // name also gives true.
  bool Load(const char* name, const std::filesystem::path& file) {
    return LoadFilter(name, red, green, blue, file);
  }
};

class FilterLibraryTest : public ::testing::Test {
 protected:
  // Declared before file, whose initializer uses it. The path only names the file; it does not
  // exist until a test writes or appends to it.
  TempDir dir;
  std::filesystem::path file = dir / "pixmuta.ini";
};

TEST_F(FilterLibraryTest, AppendingToMissingFileCreatesFourLines) {
  ASSERT_TRUE(AppendFilter("N", "r", "g", "b", file));
  EXPECT_EQ(ReadFileText(file), Lines({"#N", "r", "g", "b"}));
}

TEST_F(FilterLibraryTest, SameNameTwiceListsTwiceAndLoadsTheFirst) {
  ASSERT_TRUE(AppendFilter("soft", "r/2", "g/2", "b/2", file));
  ASSERT_TRUE(AppendFilter("other", "1", "2", "3", file));
  ASSERT_TRUE(AppendFilter("soft", "255", "255", "255", file));
  EXPECT_EQ(ReadFileText(file), Lines({"#soft", "r/2", "g/2", "b/2", "#other", "1", "2", "3",
                                       "#soft", "255", "255", "255"}));

  std::vector<std::string> list;
  ASSERT_TRUE(FillFilterList(list, file));
  EXPECT_EQ(list, (std::vector<std::string>{"soft", "other", "soft"}));

  Expressions e;
  ASSERT_TRUE(e.Load("soft", file));
  EXPECT_STREQ(e.red, "r/2");
  EXPECT_STREQ(e.green, "g/2");
  EXPECT_STREQ(e.blue, "b/2");
}

// Loading takes the three lines after the name whatever they hold, so "#real" becomes the red of
// "note", although the list still shows it as a name. Lines missing at the end of the file come
// back as empty texts, not as the old contents. A blank line before the name is passed over, but
// one among the three counts as an expression: "1", "", "3" gives an empty green.
TEST_F(FilterLibraryTest, HandEditedFiles) {
  struct Case {
    const char* name;
    std::string content;
    const char* load;
    std::vector<std::string> listed;
    const char* red;
    const char* green;
    const char* blue;
  } cases[] = {
      {"ends after the name line", "#x" + std::string(kLineEnd), "x", {"x"}, "", "", ""},
      {"ends after the red line", Lines({"#x", "r*2"}), "x", {"x"}, "r*2", "", ""},
      {"last line without line end", Lines({"#x", "1", "2"}) + "3", "x", {"x"}, "1", "2", "3"},
      {"note before the first filter",
       Lines({"#note", "#real", "r", "g", "b"}),
       "note",
       {"note", "real"},
       "#real",
       "r",
       "g"},
      {"trailing blank is part of the name",
       Lines({"#a ", "1", "1", "1", "#a", "2", "2", "2"}),
       "a",
       {"a ", "a"},
       "2",
       "2",
       "2"},
      {"names are case-sensitive",
       Lines({"#A", "1", "1", "1", "#a", "2", "2", "2"}),
       "a",
       {"A", "a"},
       "2",
       "2",
       "2"},
      {"carriage return and line feed",
       "#crlf\r\nr\r\ng\r\nb\r\n",
       "crlf",
       {"crlf"},
       "r",
       "g",
       "b"},
      {"lone line feeds", "#lf\nr\ng\nb\n", "lf", {"lf"}, "r", "g", "b"},
      {"blank lines are skipped", Lines({"", "#x", "1", "", "3"}), "x", {"x"}, "1", "", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileText(file, c.content);
    // The old entry must be gone afterwards: the list is replaced, not added to.
    std::vector<std::string> list{"stale"};
    ASSERT_TRUE(FillFilterList(list, file));
    EXPECT_EQ(list, c.listed);
    Expressions e;
    ASSERT_TRUE(e.Load(c.load, file));
    EXPECT_STREQ(e.red, c.red);
    EXPECT_STREQ(e.green, c.green);
    EXPECT_STREQ(e.blue, c.blue);
  }
}

TEST_F(FilterLibraryTest, LongLinesAreReadInPiecesOf299Bytes) {
  // A name line of 1 + 298 + 5 bytes: its first piece is a name of 298 bytes, its second
  // piece "#tail" another name line.
  const std::string longName(298, 'n');
  // The 400 digits make two pieces, 299 for red and 101 for green, so the line "g" slides into
  // blue and "b" is not loaded at all.
  const std::string longRed(400, '1');
  WriteFileText(file, Lines({"#" + longName + "#tail", "r", "g", "b", "#big", longRed, "g", "b"}));

  std::vector<std::string> list;
  ASSERT_TRUE(FillFilterList(list, file));
  EXPECT_EQ(list, (std::vector<std::string>{longName, "tail", "big"}));

  Expressions e;
  ASSERT_TRUE(e.Load("tail", file));
  EXPECT_STREQ(e.red, "r");
  ASSERT_TRUE(e.Load("big", file));
  EXPECT_EQ(std::string(e.red), longRed.substr(0, 299));
  EXPECT_EQ(std::string(e.green), longRed.substr(299));  // the rest of the long line
  EXPECT_STREQ(e.blue, "g");
}

TEST_F(FilterLibraryTest, AppendingAfterALastLineWithoutLineEndKeepsBothFilters) {
  WriteFileText(file, Lines({"#old", "1", "2"}) + "3");  // edited by hand
  // The append has to end the line "3" first; otherwise the file would hold "3#new", and the new
  // filter would have no name line of its own.
  ASSERT_TRUE(AppendFilter("new", "4", "5", "6", file));
  EXPECT_EQ(ReadFileText(file), Lines({"#old", "1", "2", "3", "#new", "4", "5", "6"}));
  std::vector<std::string> list;
  ASSERT_TRUE(FillFilterList(list, file));
  EXPECT_EQ(list, (std::vector<std::string>{"old", "new"}));
  Expressions e;
  ASSERT_TRUE(e.Load("old", file));
  EXPECT_STREQ(e.blue, "3");
}

TEST_F(FilterLibraryTest, LinesOfExactly299BytesReadAsOneLine) {
  // The longest expression the dialog keeps; its line end must not become an empty line.
  const std::string red(299, '1');
  const std::string name(298, 'n');  // "#" and the name: 299 bytes
  ASSERT_TRUE(AppendFilter(name.c_str(), red.c_str(), "2", "3", file));
  std::vector<std::string> list;
  ASSERT_TRUE(FillFilterList(list, file));
  EXPECT_EQ(list, std::vector<std::string>{name});
  Expressions e;
  ASSERT_TRUE(e.Load(name.c_str(), file));
  EXPECT_EQ(std::string(e.red), red);
  EXPECT_STREQ(e.green, "2");
  EXPECT_STREQ(e.blue, "3");

  // A line end left unread after the 299 bytes would count as an empty green and push "2" into
  // blue. CR LF is tried as well because it puts two bytes after a full piece.
  for (const char* lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    WriteFileText(file, "#x" + std::string(lineEnd) + red + lineEnd + "2" + lineEnd + "3");
    Expressions hand;
    ASSERT_TRUE(hand.Load("x", file));
    EXPECT_EQ(std::string(hand.red), red);
    EXPECT_STREQ(hand.green, "2");
    EXPECT_STREQ(hand.blue, "3");
  }
}

TEST_F(FilterLibraryTest, ShiftJisNamesAndTextsRoundTripByteForByte) {
  const char* name = "ぼかし表示";  // 表 ends in the byte 0x5C
  // In Shift_JIS ソ ends in 0x5C too. That byte is a backslash to code that works byte by byte, so
  // treating it as an escape on the way out or in would change the text.
  const char* red = "strlen(\"ソ\")";
  ASSERT_TRUE(AppendFilter(name, red, "g", "b", file));
  std::vector<std::string> list;
  ASSERT_TRUE(FillFilterList(list, file));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], name);
  Expressions e;
  ASSERT_TRUE(e.Load(name, file));
  EXPECT_STREQ(e.red, red);
}

TEST_F(FilterLibraryTest, UnknownNameLeavesBuffersAlone) {
  ASSERT_TRUE(AppendFilter("x", "1", "2", "3", file));
  Expressions e;
  EXPECT_TRUE(e.Load("y", file));
  EXPECT_STREQ(e.red, "old");
  EXPECT_STREQ(e.green, "old");
  EXPECT_STREQ(e.blue, "old");
}

// A failed FillFilterList still empties the list, while a failed load leaves the buffers
// untouched. AppendFilter creates a missing file but not a missing directory.
TEST_F(FilterLibraryTest, MissingFile) {
  std::vector<std::string> list{"stale"};
  EXPECT_FALSE(FillFilterList(list, file));
  EXPECT_TRUE(list.empty());
  Expressions e;
  EXPECT_FALSE(e.Load("x", file));
  EXPECT_STREQ(e.red, "old");
  EXPECT_FALSE(AppendFilter("x", "r", "g", "b", dir / "no-such-dir" / "pixmuta.ini"));
}

// None of these ends, or none holds filters: each is refused at once, and nothing is
// appended to it.
TEST_F(FilterLibraryTest, WhatIsNoRegularFileIsRefused) {
  std::vector<std::filesystem::path> others = {dir.path()};
#ifdef _WIN32
  others.push_back("NUL");
#else
  const std::filesystem::path fifo = dir / "fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  others.insert(others.end(), {fifo, "/dev/zero", "/dev/urandom", "/dev/null"});
#endif
  for (const std::filesystem::path& other : others) {
    SCOPED_TRACE(other.string());
    std::vector<std::string> list{"stale"};
    EXPECT_FALSE(FillFilterList(list, other));
    EXPECT_TRUE(list.empty());
    Expressions e;
    EXPECT_FALSE(e.Load("x", other));
    EXPECT_STREQ(e.red, "old");
    EXPECT_FALSE(AppendFilter("x", "r", "g", "b", other));
  }
}

TEST_F(FilterLibraryTest, ALibraryPastTheLimitIsRefused) {
  // A name line, then zeros up to the length (a sparse file, made at once).
  WriteFileText(file, Lines({"#big", "r", "g", "b"}));
  std::filesystem::resize_file(file, std::uintmax_t(kLargestLibrary));
  std::vector<std::string> list;
  EXPECT_TRUE(FillFilterList(list, file));
  EXPECT_EQ(list, std::vector<std::string>{"big"});

  std::filesystem::resize_file(file, std::uintmax_t(kLargestLibrary) + 1);
  EXPECT_FALSE(FillFilterList(list, file));
  EXPECT_TRUE(list.empty());
  Expressions e;
  EXPECT_FALSE(e.Load("big", file));
  EXPECT_STREQ(e.red, "old");
}

TEST_F(FilterLibraryTest, DefaultFileIsInTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is put back before anything is
  // checked, and the results wait in locals until then. The final comparison through file also
  // pins the default name, pixmuta.ini.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const bool appended = AppendFilter("here", "r", "g", "b");
  std::vector<std::string> list;
  const bool filled = FillFilterList(list);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(appended);
  EXPECT_TRUE(filled);
  EXPECT_EQ(list, std::vector<std::string>{"here"});
  EXPECT_EQ(ReadFileText(file), Lines({"#here", "r", "g", "b"}));
}

}  // namespace
}  // namespace pixmuta::filter
