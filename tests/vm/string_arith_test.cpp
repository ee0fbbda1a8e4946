/*
 * Calls StringArith directly, without a machine, for joining ('+') and removing ('-'). The tests
 * cover the length limit, the repeated search, bytes inside double-byte characters and a result
 * buffer that is also an operand.
 */
#include "vm/string_arith.h"

#include <gtest/gtest.h>

#include <string>

#include "vm/error_text.h"
#include "vm/exec_code.h"

namespace pixmuta::vm {
namespace {

TEST(StringArith, ConcatenatesUpTo200Bytes) {
  const std::string a150(150, 'a');
  struct Case {
    std::string right;
    bool ok;
  } cases[] = {{std::string(50, 'b'), true}, {std::string(51, 'b'), false}, {"", true}};
  for (const Case& c : cases) {
    // The old text shows that a refused join writes nothing: 150 + 50 = 200 bytes pass, 150 + 51 =
    // 201 do not.
    char result[kTextSize] = "old";
    char errorText[kErrorTextSize] = "";
    EXPECT_EQ(StringArith('+', a150.c_str(), c.right.c_str(), result, errorText), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(result), a150 + c.right);
    } else {
      EXPECT_STREQ(errorText, "文字列オーバーフロー");
      EXPECT_STREQ(result, "old");
    }
  }
}

// In "aabb" the first removal joins the outer letters into a new "ab". A search that went on from
// the cut would miss it; starting again removes it and leaves an empty text.
TEST(StringArith, RemovesEveryOccurrenceSearchingFromTheStartAgain) {
  struct Case {
    const char* left;
    const char* right;
    const char* expected;
  } cases[] = {
      {"abcabc", "bc", "aa"}, {"aabb", "ab", ""},     {"x", "y", "x"},
      {"abc", "", "abc"},  // an empty right operand leaves the text as it is
      {"", "a", ""},          {"abc", "abcd", "abc"},
  };
  for (const Case& c : cases) {
    char result[kTextSize] = "old";
    char errorText[kErrorTextSize] = "";
    EXPECT_TRUE(StringArith('-', c.left, c.right, result, errorText));
    EXPECT_STREQ(result, c.expected) << c.left << " - " << c.right;
  }
}

TEST(StringArith, RemovalIsBytewiseInsideDoubleByteCharacters) {
  // ア is 0x83 0x41; removing "A" (0x41) takes its second byte.
  char result[kTextSize];
  char errorText[kErrorTextSize];
  ASSERT_TRUE(StringArith('-', "アB", "A", result, errorText));
  EXPECT_STREQ(result,
               "\x83"
               "B");
}

TEST(StringArith, ResultMayBeTheLeftOperand) {
  char text[kTextSize] = "abc";
  char errorText[kErrorTextSize];
  // All three buffers are the same, so the right operand must still be read correctly while the
  // result is written.
  ASSERT_TRUE(StringArith('+', text, text, text, errorText));
  EXPECT_STREQ(text, "abcabc");
  // "ca" sits across the join of "abcabc"; without it "ab" and "bc" remain.
  ASSERT_TRUE(StringArith('-', text, "ca", text, errorText));
  EXPECT_STREQ(text, "abbc");
}

}  // namespace
}  // namespace pixmuta::vm
