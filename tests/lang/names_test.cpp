/*
 * Checks how names are classified, looked up and defined in the tables of a machine, and how
 * constants are shared in the pools of the compiled code. The tables are fixed arrays whose index
 * 0 stays out of use, so 0 can report failure. References to variables and constants carry a tag
 * in the high bits and the index in the low ones. Each test starts with the 32 predefined
 * variables in place, and a new variable takes the first free entry after them.
 */
#include "lang/names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lang/predefined_variables.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override { DefinePredefinedVariables(machine); }

  // Fills the numeric variables 33..99 with fresh names.
  void FillNumVars() {
    // Entries 1 to 32 belong to the predefined names and 99 is the last one. Comparing each result
    // with i also proves that free entries are taken in ascending order.
    for (int i = 33; i <= 99; ++i) {
      char name[vm::kNameSize];
      std::snprintf(name, sizeof name, "v%d", i);
      ASSERT_EQ(DefineNumVar(machine, name, i, errorText), i) << errorText;
    }
  }

  vm::Machine machine;
  char errorText[vm::kErrorTextSize] = {};
};

TEST_F(NamesTest, CheckNameClassifiesInOrder) {
  // Written straight into the table, so the test depends on CheckName alone and not on how macros
  // are defined.
  std::strcpy(machine.macros[1].name, "mac");
  machine.macros[1].argCount = 1;
  ASSERT_EQ(DefineStrVar(machine, "str", "text", errorText), 1);
  struct Case {
    const char* name;
    char nameClass;
  } cases[] = {
      {"for", '@'},   {"let", '@'}, {"if", '@'},
      {"while", '@'}, {"add", '*'}, {"notequal", '*'},
      {"sin", '#'},   {"max", '#'}, {"R", '#'},
      {"mac", '\\'},  {"x", 'F'},   {"r", 'F'},
      {"width", 'F'}, {"str", 'S'}, {"_", 'N'},
      {"x1_", 'N'},   {"For", 'N'}, {"abcdefghijklmnopqrst", 'N'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckName(machine, c.name, errorText), c.nameClass) << c.name;
  }
}

TEST_F(NamesTest, CheckNameRejectsBadNames) {
  const std::string longName(200, 'a');
  // A name that is too long is quoted by its first 20 characters and three dots, which keeps the
  // message short however long the name is. A multibyte character fails as a first character or as
  // a later one, depending on where it stands.
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "名前が短すぎます"},
      {"abcdefghijklmnopqrstu", "名前 abcdefghijklmnopqrst... が長すぎます"},
      {longName.c_str(), "名前 aaaaaaaaaaaaaaaaaaaa... が長すぎます"},
      {"9a", "名前 9a の初期文字が不正です"},
      {"$a", "名前 $a の初期文字が不正です"},
      {"変数", "名前 変数 の初期文字が不正です"},
      {"a-b", "名前 a-b に不正な文字が含まれています"},
      {"a b", "名前 a b に不正な文字が含まれています"},
      {"a変", "名前 a変 に不正な文字が含まれています"},
  };
  for (const Case& c : cases) {
    // Emptied so that the message of the case before can't satisfy the check.
    std::strcpy(errorText, "");
    EXPECT_EQ(CheckName(machine, c.name, errorText), 0) << c.name;
    EXPECT_STREQ(errorText, c.message);
  }
}

TEST_F(NamesTest, FindGivesTaggedReferences) {
  // Entry 1 stays free, so the search has to go past an empty entry to find the macro at 2.
  std::strcpy(machine.macros[2].name, "mac");
  ASSERT_EQ(DefineStrVar(machine, "str", "", errorText), 1);
  EXPECT_EQ(FindNumVar(machine, "x", errorText), 0x8001);
  // z is the 32nd predefined name, and 0x8000 + 32 is 0x8020.
  EXPECT_EQ(FindNumVar(machine, "z", errorText), 0x8020);
  EXPECT_EQ(FindStrVar(machine, "str", errorText), 0x9001);
  // Macros come back as a plain index without a tag.
  EXPECT_EQ(FindMacro(machine, "mac", errorText), 2);

  // Each lookup searches its own table: str exists, but as a string variable.
  EXPECT_EQ(FindNumVar(machine, "str", errorText), 0);
  EXPECT_STREQ(errorText, "変数 str は存在しません");
  EXPECT_EQ(FindStrVar(machine, "x", errorText), 0);
  EXPECT_STREQ(errorText, "変数 x は存在しません");
  EXPECT_EQ(FindMacro(machine, "x", errorText), 0);
  EXPECT_STREQ(errorText, "マクロ関数 x は存在しません");
}

// A free entry has an empty name, so a bare text comparison would take it for a match. The message
// has two spaces in a row because the empty name stands between them.
TEST_F(NamesTest, FreeEntriesNeverMatchAnEmptyName) {
  EXPECT_EQ(FindNumVar(machine, "", errorText), 0);
  EXPECT_STREQ(errorText, "変数  は存在しません");
  EXPECT_EQ(FindStrVar(machine, "", errorText), 0);
  EXPECT_EQ(FindMacro(machine, "", errorText), 0);
}

TEST_F(NamesTest, PredefinedVariablesTakeIndexes1To32WithValue0) {
  const char* names[] = {"x",     "y",   "r",      "g", "b", "width", "height", "left",
                         "right", "top", "bottom", "a", "c", "d",     "e",      "f",
                         "h",     "i",   "j",      "k", "l", "m",     "n",      "o",
                         "p",     "q",   "s",      "t", "u", "v",     "w",      "z"};
  // Keeps this list in step with the constant that bounds the loop.
  static_assert(sizeof names / sizeof names[0] == kPredefinedVariableCount);
  for (int i = 0; i < kPredefinedVariableCount; ++i) {
    EXPECT_EQ(FindNumVar(machine, names[i], errorText), 0x8000 + i + 1) << names[i];
    EXPECT_EQ(machine.numVars[i + 1].value, 0.0);
  }
  // The entry after the last predefined one is still free.
  EXPECT_STREQ(machine.numVars[33].name, "");
}

// The added name must vanish and the changed value of x must go back to 0, so the table is cleared
// before it is filled.
TEST_F(NamesTest, PredefiningAgainStartsFromAnEmptyTable) {
  ASSERT_EQ(DefineNumVar(machine, "extra", 5, errorText), 33);
  ASSERT_EQ(DefineNumVar(machine, "x", 7, errorText), 1);
  DefinePredefinedVariables(machine);
  EXPECT_EQ(FindNumVar(machine, "extra", errorText), 0);
  EXPECT_EQ(machine.numVars[1].value, 0.0);
}

TEST_F(NamesTest, ClearNumVarsEmptiesTheTable) {
  // The value is 0 after SetUp, so a nonzero one is needed to show that clearing resets values as
  // well as names.
  machine.numVars[1].value = 3;
  ClearNumVars(machine);
  EXPECT_EQ(FindNumVar(machine, "x", errorText), 0);
  EXPECT_EQ(machine.numVars[1].value, 0.0);
  // q was entry 26 of the predefined names; in the emptied table it takes the first usable entry.
  EXPECT_EQ(DefineNumVar(machine, "q", 2, errorText), 1);
}

// A known name is assigned in place and returns its old index, while an unknown one takes the next
// free entry, here 33 and then 34.
TEST_F(NamesTest, DefineNumVarAssignsOrCreates) {
  EXPECT_EQ(DefineNumVar(machine, "x", 12.5, errorText), 1);
  EXPECT_EQ(machine.numVars[1].value, 12.5);
  EXPECT_EQ(DefineNumVar(machine, "level", -1, errorText), 33);
  EXPECT_STREQ(machine.numVars[33].name, "level");
  EXPECT_EQ(machine.numVars[33].value, -1.0);
  EXPECT_EQ(DefineNumVar(machine, "abcdefghijklmnopqrst", 2, errorText), 34);
  EXPECT_STREQ(machine.numVars[34].name, "abcdefghijklmnopqrst");
}

// A full table refuses new names only: the search for an existing name comes before the need for a
// free entry.
TEST_F(NamesTest, DefineNumVarFailsWhenFullButStillAssigns) {
  FillNumVars();
  EXPECT_EQ(DefineNumVar(machine, "one_more", 1, errorText), 0);
  EXPECT_STREQ(errorText, "数値変数領域が足りません");
  EXPECT_EQ(FindNumVar(machine, "one_more", errorText), 0);
  EXPECT_EQ(DefineNumVar(machine, "v99", 4, errorText), 99);
  EXPECT_EQ(machine.numVars[99].value, 4.0);
  EXPECT_EQ(DefineNumVar(machine, "x", 3, errorText), 1);
}

TEST_F(NamesTest, DefineRefusesNamesOfAnotherClassAndChangesNothing) {
  std::strcpy(machine.macros[1].name, "mac");
  ASSERT_EQ(DefineStrVar(machine, "str", "keep", errorText), 1);
  // A copy of the whole machine, taken after the setup, to compare the tables with at the end.
  const vm::Machine before = machine;
  // A well-formed name of another class gets a message that quotes it, whereas 9a and the empty
  // name keep the message of CheckName.
  struct Case {
    bool numeric;
    const char* name;
    const char* message;
  } cases[] = {
      {true, "sin", "名前 sin は数値変数名ではありません"},
      {true, "for", "名前 for は数値変数名ではありません"},
      {true, "add", "名前 add は数値変数名ではありません"},
      {true, "mac", "名前 mac は数値変数名ではありません"},
      {true, "str", "名前 str は数値変数名ではありません"},
      {true, "9a", "名前 9a の初期文字が不正です"},
      {false, "x", "名前 x は文字列変数名ではありません"},
      {false, "while", "名前 while は文字列変数名ではありません"},
      {false, "", "名前が短すぎます"},
  };
  for (const Case& c : cases) {
    const int index = c.numeric ? DefineNumVar(machine, c.name, 1, errorText)
                                : DefineStrVar(machine, c.name, "new", errorText);
    EXPECT_EQ(index, 0) << c.name;
    EXPECT_STREQ(errorText, c.message);
  }
  // Comparing the raw bytes of the tables also catches a stray entry or value that a lookup by
  // name would miss.
  EXPECT_EQ(std::memcmp(&before.numVars, &machine.numVars, sizeof before.numVars), 0);
  EXPECT_EQ(std::memcmp(&before.strVars, &machine.strVars, sizeof before.strVars), 0);
}

TEST_F(NamesTest, DefineStrVarAssignsCreatesAndFailsWhenFull) {
  EXPECT_EQ(DefineStrVar(machine, "title", "abc", errorText), 1);
  EXPECT_EQ(DefineStrVar(machine, "title", "変換", errorText), 1);
  EXPECT_STREQ(machine.strVars[1].value, "変換");
  // title holds entry 1, so 48 more names fill the table up to 49.
  for (int i = 2; i <= 49; ++i) {
    char name[vm::kNameSize];
    std::snprintf(name, sizeof name, "s%d", i);
    ASSERT_EQ(DefineStrVar(machine, name, "", errorText), i) << errorText;
  }
  EXPECT_EQ(DefineStrVar(machine, "s50", "", errorText), 0);
  EXPECT_STREQ(errorText, "文字列変数領域が足りません");
  EXPECT_EQ(DefineStrVar(machine, "title", "again", errorText), 1);
}

// A longer value is cut and the call still succeeds, unlike a name that is too long, which is
// refused.
TEST_F(NamesTest, DefineStrVarKeepsAtMost200Bytes) {
  const std::string text(250, 'q');
  ASSERT_EQ(DefineStrVar(machine, "long", text.c_str(), errorText), 1);
  EXPECT_EQ(std::string(machine.strVars[1].value), text.substr(0, 200));
}

TEST(ConstantPools, NumericPoolSharesEqualValuesAndHolds49) {
  auto code = std::make_unique<vm::ExecCode>();
  char errorText[vm::kErrorTextSize] = {};
  // Sixty requests exceed the 49 places, so they succeed because equal values share entry 1.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(InternNumConst(*code, 1.5, errorText), 0x4001);
  for (int i = 2; i <= 49; ++i) ASSERT_EQ(InternNumConst(*code, i, errorText), 0x4000 + i);
  EXPECT_EQ(code->numConsts[49].used, 'U');
  EXPECT_EQ(code->numConsts[49].value, 49.0);
  EXPECT_EQ(InternNumConst(*code, 50, errorText), 0);
  EXPECT_STREQ(errorText, "数値定数領域が足りません");
  // A full pool still finds a value it already holds.
  EXPECT_EQ(InternNumConst(*code, 1.5, errorText), 0x4001);
  EXPECT_EQ(code->numConsts[0].used, 0);
}

TEST(ConstantPools, StringPoolSharesEqualTextsAndHolds24) {
  auto code = std::make_unique<vm::ExecCode>();
  char errorText[vm::kErrorTextSize] = {};
  // An empty text takes an entry like any other, so it has to be told apart from an entry that is
  // still free.
  EXPECT_EQ(InternStrConst(*code, "", errorText), 0x5001);
  EXPECT_EQ(InternStrConst(*code, "abc", errorText), 0x5002);
  EXPECT_EQ(InternStrConst(*code, "ABC", errorText), 0x5003);
  EXPECT_EQ(InternStrConst(*code, "abc", errorText), 0x5002);
  EXPECT_EQ(InternStrConst(*code, "", errorText), 0x5001);
  // The empty text, abc and ABC hold entries 1 to 3, so 21 more fill the pool.
  for (int i = 4; i <= 24; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "t%d", i);
    ASSERT_EQ(InternStrConst(*code, text, errorText), 0x5000 + i);
  }
  EXPECT_STREQ(code->strConsts[24].text, "t24");
  EXPECT_EQ(InternStrConst(*code, "t25", errorText), 0);
  EXPECT_STREQ(errorText, "文字列定数領域が足りません");
  EXPECT_EQ(InternStrConst(*code, "abc", errorText), 0x5002);
}

}  // namespace
}  // namespace pixmuta::lang
