#include "ui/logic/text_place.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

TEST(CharactersOfBytes, CountsTwoByteCharactersAsOne) {
  struct Case {
    const char* text;
    int offset, length;
    int first, end;
  } cases[] = {
      {"r + nosuch", 4, 6, 4, 10},
      {"あい + x", 5, 1, 3, 4},  // after two two-byte characters and a space
      {"あい + x", 0, 4, 0, 2},  // the two characters themselves
      {"ｱｲ + x", 3, 1, 3, 4},    // half-width katakana are one byte each
      {"x + あ", 4, 2, 4, 5},
      {"x + あ", 5, 1, 4, 5},  // a trail byte belongs to its character
      {"x +", 3, 0, 3, 3},     // the end of the text
      {"x +", 2, 9, 2, 3},     // a length past the end is cut
      {"x +", 7, 1, 3, 3},     // an offset past the end
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CharacterSpan span = CharactersOfBytes(c.text, c.offset, c.length);
    EXPECT_EQ(span.first, c.first) << c.text << " " << c.offset;
    EXPECT_EQ(span.end, c.end) << c.text << " " << c.offset;
  }
}

}  // namespace
}  // namespace pixmuta::ui
