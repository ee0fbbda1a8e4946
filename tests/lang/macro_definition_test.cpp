/*
 * Defines macros on a fresh machine and checks the stored entry, the returned index and the
 * message of each refusal. A definition returns its index, counted from 1, and 0 stands for
 * failure, so index 0 is never handed out. The name has to be free among variables, functions,
 * operators and macros alike, and the body has to pass the tokenizer before anything is stored.
 */
#include "lang/macro_definition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lang/names.h"
#include "lang/predefined_variables.h"
#include "lang/tokenizer.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

class DefineMacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinePredefinedVariables(*machine);
    ASSERT_EQ(DefineStrVar(*machine, "str", "", errorText), 1);
  }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  char errorText[vm::kErrorTextSize] = {};
};

// The argument count is the highest number after a $, not the number of different arguments:
// "$10-$3" needs ten, "$2" needs two. A body without any $ counts as one argument.
TEST_F(DefineMacroTest, StoresTheBodyUnchangedWithItsArgumentCount) {
  // 199 blanks and one x make 200 characters, the longest body accepted; the failing case below
  // has 201.
  const std::string body200 = std::string(199, ' ') + "x";
  struct Case {
    const char* name;
    std::string body;
    int argCount;
  } cases[] = {
      {"sq", "$1*$1", 1},
      {"sum2", "$1 + $2", 2},
      {"second", "$2", 2},
      {"ten", "$10-$3", 10},
      {"plain", "x+1", 1},
      {"empty", "", 1},
      {"spaced", "  sin( $1 )  ", 1},
      {"text", "[a[b]]+\"c\"", 1},
      {"wide", body200, 1},
  };
  int expectedIndex = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(DefineMacro(*machine, c.name, c.body.c_str(), errorText), expectedIndex)
        << c.name << ": " << errorText;
    const vm::Macro& entry = machine->macros[expectedIndex];
    EXPECT_STREQ(entry.name, c.name);
    EXPECT_EQ(std::string(entry.body), c.body);
    EXPECT_EQ(entry.argCount, c.argCount) << c.name;
    ++expectedIndex;
  }
}

TEST_F(DefineMacroTest, ADefinedMacroTokenizesAsAMacroName) {
  ASSERT_EQ(DefineMacro(*machine, "sq", "$1*$1", errorText), 1);
  auto tokens = std::make_unique<TokenSeq>();
  auto code = std::make_unique<vm::ExecCode>();
  ASSERT_EQ(Tokenize(*machine, "sq(2)", *tokens, *code, errorText), 1) << errorText;
  // In the kinds a macro name is a backslash, and its value is the index DefineMacro returned.
  EXPECT_STREQ(tokens->kinds, "\\(f)");
  EXPECT_EQ(tokens->values[0], 1);
}

TEST_F(DefineMacroTest, FailsWithOneMessageAndStoresNothing) {
  ASSERT_EQ(DefineMacro(*machine, "sq", "$1*$1", errorText), 1);
  // Needs a table type that copies by value, as std::array does; from a plain array, auto would
  // make a pointer and the comparison at the end would cover no entries.
  const auto before = machine->macros;
  struct Case {
    const char* name;
    std::string body;
    const char* message;
  } cases[] = {
      {"sq", "1", "名前 sq は既に使われています"},
      {"x", "1", "名前 x は既に使われています"},
      {"sin", "1", "名前 sin は既に使われています"},
      {"for", "1", "名前 for は既に使われています"},
      {"add", "1", "名前 add は既に使われています"},
      {"str", "1", "名前 str は既に使われています"},
      {"", "1", "名前が短すぎます"},
      {"9a", "1", "名前 9a の初期文字が不正です"},
      {"abcdefghijklmnopqrstu", "1", "名前 abcdefghijklmnopqrst... が長すぎます"},
      {"bad", "2+foo", "名前 foo が存在しません"},
      {"bad", "$0", "マクロ関数の引数の番号が不正です"},
      {"bad", "x;", "処理できない文字が含まれています"},
      {"bad", std::string(200, ' ') + "x", "マクロ関数の本体が長すぎます"},
  };
  for (const Case& c : cases) {
    // Cleared so that the message of the case before cannot pass for this one. The name "bad" can
    // come back each time because a refused definition leaves it free.
    std::strcpy(errorText, "");
    EXPECT_EQ(DefineMacro(*machine, c.name, c.body.c_str(), errorText), 0) << c.name;
    EXPECT_STREQ(errorText, c.message) << c.name;
  }
  EXPECT_EQ(std::memcmp(&before, &machine->macros, sizeof before), 0);
}

TEST_F(DefineMacroTest, TheFiftiethMacroFindsNoRoom) {
  // Indexes 1 to 49 are all there are, so the fiftieth definition fails and its name stays
  // unknown.
  for (int i = 1; i <= 49; ++i) {
    char name[vm::kNameSize];
    std::snprintf(name, sizeof name, "m%d", i);
    ASSERT_EQ(DefineMacro(*machine, name, "$1", errorText), i) << errorText;
  }
  EXPECT_EQ(DefineMacro(*machine, "m50", "$1", errorText), 0);
  EXPECT_STREQ(errorText, "マクロ関数格納領域が足りません");
  EXPECT_EQ(FindMacro(*machine, "m50", errorText), 0);
}

}  // namespace
}  // namespace pixmuta::lang
