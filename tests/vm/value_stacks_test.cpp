/*
 * Checks the limits and order of the machine's number and string stacks. Each test pushes until
 * the stack refuses, pops everything back in reverse, then pops once more from the empty stack;
 * the last test pushes a text that is too long. The fixture gives each test a new machine, so the
 * stacks start empty.
 */
#include "vm/value_stacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vm/error_text.h"

namespace pixmuta::vm {
namespace {

class ValueStacksTest : public ::testing::Test {
 protected:
  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  char errorText[kErrorTextSize] = {};
};

TEST_F(ValueStacksTest, NumberStackHolds19AndPopsLastFirst) {
  for (int i = 1; i <= 19; ++i) ASSERT_TRUE(PushNum(*machine, i, errorText)) << i;
  EXPECT_FALSE(PushNum(*machine, 20, errorText));
  EXPECT_STREQ(errorText, "数値スタック領域が足りません");
  // A refused push must leave the count alone, or the pops below would start from the wrong entry.
  EXPECT_EQ(machine->numStackCount, 19);

  for (int i = 19; i >= 1; --i) {
    double value = 0;
    ASSERT_TRUE(PopNum(*machine, &value, errorText));
    EXPECT_EQ(value, i);
  }
  // The marker value shows that a failed pop does not write to its output.
  double untouched = -1;
  EXPECT_FALSE(PopNum(*machine, &untouched, errorText));
  EXPECT_STREQ(errorText, "数値スタック領域は空です");
  EXPECT_EQ(untouched, -1);
  EXPECT_EQ(machine->numStackCount, 0);
}

TEST_F(ValueStacksTest, StringStackHolds9AndPopsLastFirst) {
  for (int i = 1; i <= 9; ++i) {
    // The temporary string is gone after this statement, so the later pops can match only if the
    // push copied the text.
    ASSERT_TRUE(PushStr(*machine, std::to_string(i).c_str(), errorText)) << i;
  }
  EXPECT_FALSE(PushStr(*machine, "10", errorText));
  EXPECT_STREQ(errorText, "文字列スタック領域が足りません");

  for (int i = 9; i >= 1; --i) {
    char text[kTextSize] = {};
    ASSERT_TRUE(PopStr(*machine, text, errorText));
    EXPECT_EQ(std::string(text), std::to_string(i));
  }
  char untouched[kTextSize] = "keep";
  EXPECT_FALSE(PopStr(*machine, untouched, errorText));
  EXPECT_STREQ(errorText, "文字列スタック領域は空です");
  EXPECT_STREQ(untouched, "keep");
}

// An overlong push succeeds and drops the tail, unlike CopyTokenText, which refuses a stretch of
// 201 bytes.
TEST_F(ValueStacksTest, PushedTextIsCutTo200Bytes) {
  const std::string longText(250, 'x');
  ASSERT_TRUE(PushStr(*machine, longText.c_str(), errorText));
  char text[kTextSize] = {};
  ASSERT_TRUE(PopStr(*machine, text, errorText));
  EXPECT_EQ(std::string(text), std::string(200, 'x'));
}

}  // namespace
}  // namespace pixmuta::vm
