#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_fixture.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

using test::Arg;
using test::Wf;
using test::Ws;

class StringFunctionsTest : public test::MachineTest {};

// A null message means that the call must succeed with the expected text. With a message the call
// must fail, and expected then serves just the trace output.
struct TextCase {
  std::uint16_t code;
  std::vector<Arg> args;
  std::string expected;
  const char* message = nullptr;
};

TEST_F(StringFunctionsTest, TextResultsOrTheirMessages) {
  const std::string a150(150, 'a');
  const std::string b50(50, 'b');
  const std::string b51(51, 'b');
  // The fcvt rows show digits being cut, not rounded: 2.999 with 2 digits gives "2.99". The digit
  // count is itself truncated, 2.9 to 2, and must lie in 0 to 20. In getstr both positions count
  // from 0 and are included, so 1 and 3 take "bcd" from "abcdef". They are truncated as well, and
  // the end must stay below the length, so 6 is refused for six bytes and an empty text has no
  // valid range.
  const TextCase cases[] = {
      {kStrAddCode, {"ab", "cd"}, "abcd"},
      {kStrAddCode, {a150.c_str(), b50.c_str()}, a150 + b50},
      {kStrAddCode, {a150.c_str(), b51.c_str()}, "", "文字列オーバーフロー"},
      {kStrSubCode, {"abcabc", "bc"}, "aa"},
      {kStrSubCode, {"abc", ""}, "abc"},
      {kStrlwrCode, {"aBc1"}, "abc1"},
      {kStrlwrCode, {"ア"}, "\x83\x61"},  // the second byte is mapped like the letter A
      {kStruprCode, {"aBc1"}, "ABC1"},
      {kStrrevCode, {"abc"}, "cba"},
      {kStrrevCode, {""}, ""},
      {kStrrevCode, {"ア"}, "\x41\x83"},
      {kFcvtCode, {1.5}, "1.50000000000000000000"},
      {kFcvtCode, {-0.25}, "-0.25000000000000000000"},
      {kFcvtDigitsCode, {1.5, 0}, "1"},
      {kFcvtDigitsCode, {1.5, 1}, "1.5"},
      {kFcvtDigitsCode, {1.5, 20}, "1.50000000000000000000"},
      {kFcvtDigitsCode, {2.999, 2}, "2.99"},
      {kFcvtDigitsCode, {-1.75, 0}, "-1"},
      {kFcvtDigitsCode, {1.5, 2.9}, "1.50"},
      {kFcvtDigitsCode, {1.5, 21}, "", "fcvtの第２引数が不正です"},
      {kFcvtDigitsCode, {1.5, -1}, "", "fcvtの第２引数が不正です"},
      {kFcvtDigitsCode, {1.5, 1e30}, "", "fcvtの第２引数が不正です"},
      // 1e178 takes 178 digits and 22 more bytes: 200. Its minus sign does not fit.
      {kFcvtCode, {-1e178}, "", "文字列オーバーフロー"},
      {kFcvtCode, {1e180}, "", "文字列オーバーフロー"},
      {kFcvtDigitsCode, {1e300, 2}, "", "文字列オーバーフロー"},
      {kGetstrCode, {"abcdef", 1, 3}, "bcd"},
      {kGetstrCode, {"abcdef", 3, 3}, "d"},
      {kGetstrCode, {"abcdef", 0, 5}, "abcdef"},
      {kGetstrCode, {"abcdef", 1.9, 2.9}, "bc"},
      {kGetstrCode, {"abcdef", 3, 1}, "", "getstrの第２、３引数が不正です"},
      {kGetstrCode, {"abcdef", 0, 6}, "", "getstrの第２、３引数が不正です"},
      {kGetstrCode, {"abcdef", -1, 2}, "", "getstrの第２、３引数が不正です"},
      {kGetstrCode, {"", 0, 0}, "", "getstrの第２、３引数が不正です"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " expecting " << c.expected);
    // A failing operation must leave this text in the slot, so it is restored before every case.
    std::strcpy(machine->ws[1], "old");
    const int ok = Execute(c.code, c.args, Ws(1));
    if (c.message != nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_STREQ(errorText, c.message);
      EXPECT_STREQ(machine->ws[1], "old");
    } else {
      EXPECT_TRUE(ok) << errorText;
      EXPECT_EQ(std::string(machine->ws[1]), c.expected);
    }
  }
}

// This result fills the limit exactly, which is why the same number with a minus sign fails in the
// table above.
TEST_F(StringFunctionsTest, LongestFixedTextThatFitsIs200Bytes) {
  ASSERT_TRUE(Execute(kFcvtCode, std::vector<Arg>{1e178}, Ws(1)));
  EXPECT_EQ(std::strlen(machine->ws[1]), 200u);
}

struct NumberCase {
  std::uint16_t code;
  std::vector<Arg> args;
  double expected;
};

TEST_F(StringFunctionsTest, NumberResults) {
  // strcmp gives exactly -1, 0 or 1 and compares bytes as unsigned, so 0x81 ranks above "z".
  // strlen counts bytes, 4 for two double-byte characters. strstr gives a position from 0, or -1
  // when nothing is found. atof takes the longest valid start of the text: in "3e+" the exponent
  // has no digits, so the value is 3.
  const NumberCase cases[] = {
      {kStrcmpCode, {"abc", "abd"}, -1},
      {kStrcmpCode, {"abc", "abc"}, 0},
      {kStrcmpCode, {"abcd", "abc"}, 1},
      {kStrcmpCode, {"\x81", "z"}, 1},
      {kStrlenCode, {"アイ"}, 4},
      {kStrlenCode, {""}, 0},
      {kStrstrCode, {"hello", "l"}, 2},
      {kStrstrCode, {"hello", "z"}, -1},
      {kStrstrCode, {"hello", ""}, 0},
      {kAtofCode, {"12abc"}, 12},
      {kAtofCode, {"abc"}, 0},
      {kAtofCode, {"  \t1e3"}, 1000},
      {kAtofCode, {"-.5e-1x"}, -0.05},
      {kAtofCode, {"+7."}, 7},
      {kAtofCode, {"3e"}, 3},
      {kAtofCode, {"3e+"}, 3},
      {kAtofCode, {"."}, 0},
      {kAtofCode, {"0x10"}, 0},  // decimal only
      {kAtofCode, {"inf"}, 0},
  };
  for (const NumberCase& c : cases) {
    // Several cases expect 0 or -1, so the marker is a value that none of them expects and an
    // unwritten slot cannot pass.
    machine->wf[1] = -777;
    EXPECT_TRUE(Execute(c.code, c.args, Wf(1))) << errorText;
    EXPECT_EQ(machine->wf[1], c.expected) << "code " << c.code;
  }
}

// atof gives a number within ±1e19, like every operation, or fails.
TEST_F(StringFunctionsTest, AtofRefusesNumbersBeyondTheRange) {
  const std::string longDigits = "1" + std::string(180, '0');
  const struct {
    std::string text;
    double expected;
    const char* message;
  } cases[] = {
      {"1e19", 1e19, nullptr},
      {"-1e19", -1e19, nullptr},
      {"1e-999", 0, nullptr},
      {"1.0000001e19", 0, "オーバーフロー"},
      {"-2e19", 0, "オーバーフロー"},
      {"1e999", 0, "オーバーフロー"},  // infinity
      {" -1e999x", 0, "オーバーフロー"},
      {longDigits, 0, "オーバーフロー"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    machine->wf[1] = -777;
    const int ok = Execute(kAtofCode, {c.text.c_str()}, Wf(1));
    if (c.message != nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_STREQ(errorText, c.message);
      EXPECT_EQ(machine->wf[1], -777);
    } else {
      EXPECT_TRUE(ok) << errorText;
      EXPECT_EQ(machine->wf[1], c.expected);
    }
  }
}

TEST_F(StringFunctionsTest, StringAssignmentsWriteTheVariableAndTheResult) {
  const ValueRef s = test::StrVarRef(2);
  std::strcpy(machine->strVars[2].value, "abc");

  // The variable is both the left operand and the target, and the result slot gets a copy of the
  // new text.
  ASSERT_TRUE(Execute(kStrAddAssignCode, {Arg::Ref(s), "def"}, Ws(1)));
  EXPECT_STREQ(machine->strVars[2].value, "abcdef");
  EXPECT_STREQ(machine->ws[1], "abcdef");

  // s += s uses the old value of s on both sides.
  ASSERT_TRUE(Execute(kStrAddAssignCode, {Arg::Ref(s), Arg::Ref(s)}, Ws(1)));
  EXPECT_STREQ(machine->strVars[2].value, "abcdefabcdef");

  // Both occurrences go: "abcdefabcdef" loses "cd" twice and becomes "abefabef".
  ASSERT_TRUE(Execute(kStrSubAssignCode, {Arg::Ref(s), "cd"}, Ws(1)));
  EXPECT_STREQ(machine->strVars[2].value, "abefabef");
  EXPECT_STREQ(machine->ws[1], "abefabef");

  ASSERT_TRUE(Execute(kStrAssignCode, {Arg::Ref(s), "x"}, Ws(1)));
  EXPECT_STREQ(machine->strVars[2].value, "x");
  EXPECT_STREQ(machine->ws[1], "x");

  // With 200 bytes already there, one more makes 201. The failure must leave both the variable and
  // the result slot as they were, so neither may be written before the length is known to fit.
  const std::string full(200, 'y');
  std::strcpy(machine->strVars[2].value, full.c_str());
  std::strcpy(machine->ws[1], "old");
  EXPECT_FALSE(Execute(kStrAddAssignCode, {Arg::Ref(s), "z"}, Ws(1)));
  EXPECT_STREQ(errorText, "文字列オーバーフロー");
  EXPECT_EQ(std::string(machine->strVars[2].value), full);
  EXPECT_STREQ(machine->ws[1], "old");
}

}  // namespace
}  // namespace pixmuta::vm
