#include "lang/macro_expansion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "lang/argument_split.h"
#include "lang/macro_definition.h"
#include "lang/token_splice.h"
#include "lang/tokenizer.h"

namespace pixmuta::lang::test {
namespace {

class MacroExpansionTest : public CompileTest {
 protected:
  // The macros cover a repeated reference (sq), a skipped one (two), none at all (konst), a call
  // inside a body (inc) and a macro name without parentheses inside a body (m1).
  void SetUp() override {
    CompileTest::SetUp();
    Define("sq", "$1*$1");
    Define("two", "$2");
    Define("konst", "3.5");
    Define("inc", "sq($1)+1");
    Define("m2", "x");
    Define("m1", "m2+1");
    Define("pair", "$1,$2");
  }

  // A fatal assertion in a helper leaves just the helper, so a test runs on after a failed
  // definition, with the failure recorded.
  void Define(const char* name, const char* body) {
    ASSERT_NE(DefineMacro(*machine, name, body, errorText), 0) << name << ": " << errorText;
  }

  // Tokenizes and expands; the kinds after expansion, or the message.
  std::string Expand(const std::string& text) {
    // Cleared so that a message returned below can't be left over from an earlier call.
    errorText[0] = '\0';
    // A fixed text stands for tokenizer failures, so a test that expects an expansion message also
    // proves that its text got through the tokenizer.
    if (!Tokenize(*machine, text.c_str(), *tokens, *code, errorText)) return "tokenize failed";
    if (!ExpandMacros(*machine, *tokens, *code, errorText)) return errorText;
    return tokens->kinds;
  }
  // Reads the result of the latest Expand, since each call works on the same token buffer.
  std::vector<std::uint16_t> Values() const {
    return {tokens->values, tokens->values + TokenCount(*tokens)};
  }

  std::unique_ptr<TokenSeq> tokens = std::make_unique<TokenSeq>();
};

// In the expected strings * stands for + as well as for *: sq(a+1) becomes a+1*a+1, which reads
// F*f*F*f.
TEST_F(MacroExpansionTest, ReplacesCallsByBodiesWithArgumentsSpliced) {
  struct Case {
    const char* text;
    const char* kinds;
  } cases[] = {
      {"sq(x)", "F*F"},
      {"sq(a+1)", "F*f*F*f"},  // no parentheses are added
      {"sq((a+1))", "(F*f)*(F*f)"},
      {"two(1,5)", "f"},
      {"konst()", "f"},
      {"inc(x)", "F*F*f"},       // a call in the body, expanded in a later pass
      {"sq(sq(x))", "F*F*F*F"},  // a call in an argument, expanded after the outer one
      {"y+sq(x)*2", "F*F*F*f"},
      {"pair(x,)", "F,"},      // an empty argument just removes its reference
      {"sin(x)+y", "#(F)*F"},  // nothing to expand
  };
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    EXPECT_EQ(Expand(c.text), c.kinds) << c.text;
  }
}

TEST_F(MacroExpansionTest, CarriesTheValuesOfArgumentsAndBodyConstants) {
  ASSERT_EQ(Expand("two(1,5)"), "f");
  // The one token left refers to the second argument; the 1 has no place in the body $2.
  EXPECT_EQ(Values(), std::vector<std::uint16_t>{Num(5)});
  code = std::make_unique<vm::ExecCode>();
  ASSERT_EQ(Expand("konst()"), "f");
  // The text konst() holds no number, so 3.5 entered this pool while the body was expanded.
  // IndexOf turns the tagged reference into the pool index.
  EXPECT_EQ(code->numConsts[vm::IndexOf(tokens->values[0])].value, 3.5);
  code = std::make_unique<vm::ExecCode>();
  ASSERT_EQ(Expand("sq(y)"), "F*F");  // 17: the row of *
  EXPECT_EQ(Values(), (std::vector<std::uint16_t>{Var("y"), 17, Var("y")}));
}

TEST_F(MacroExpansionTest, FailsWithItsMessages) {
  std::string body40 = "1";  // 40 distinct constants in one body
  for (int i = 2; i <= 40; ++i) body40 += "+" + std::to_string(i);
  Define("many", body40.c_str());
  // The ten constants 41 to 50 and the 40 of the body make 50, one more than the pool holds. The
  // text alone fits, so the failure comes from the expansion.
  std::string tooManyConstants = "many()";
  for (int i = 41; i <= 50; ++i) tooManyConstants += "+" + std::to_string(i);
  // With the name and its parentheses the text has 154 tokens, which the tokenizer takes. The body
  // $1*$1 would need 151+1+151 = 303, more than a splice can hold.
  std::string longArgument = "x";
  for (int i = 0; i < 75; ++i) longArgument += "+x";  // 151 tokens, copied twice

  // A macro without references takes one argument, since konst() passes with an empty one, so
  // konst(1,2) has one too many. Eleven arguments give the splitter's message rather than the one
  // about a wrong count. m1(0) fails because its body names m2 without parentheses.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"two(1)", "マクロ関数の引数の数が異なります"},
      {"konst(1,2)", "マクロ関数の引数の数が異なります"},
      {"sq(1,2,3,4,5,6,7,8,9,10,11)", "関数の引数が多すぎます"},
      {"two(1,2,3,4,5,6,7,8,9,10,11)", "関数の引数が多すぎます"},
      {"m1(0)", "マクロ関数が完全に展開できませんでした"},
      {"sq(" + longArgument + ")", "生成過程コード領域が足りません"},
      {tooManyConstants, "数値定数領域が足りません"},
  };
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    EXPECT_EQ(Expand(c.text), c.message) << c.text;
  }
}

// Macros that each call the one before several times need exponentially many
// replacements while the sequence stays short; the expansion stops at its budget.
TEST_F(MacroExpansionTest, StopsAChainOfCallsAtItsBudget) {
  // d1 takes one replacement; d(k+1) calls dk ten times, nested: 1, 11, 111, 1111.
  const int costs[] = {1, 11, 111, 1111};
  Define("d1", "$1");
  for (int k = 2; k <= 4; ++k) {
    std::string body = "$1";
    for (int i = 0; i < 10; ++i) body = "d" + std::to_string(k - 1) + "(" + body + ")";
    Define(("d" + std::to_string(k)).c_str(), body.c_str());
  }
  // Calls adding up to exactly the budget.
  std::string exact;
  int left = kMaxMacroExpansions;
  for (int k = 3; k >= 0; --k) {
    for (; left >= costs[k]; left -= costs[k]) exact += "+d" + std::to_string(k + 1) + "(x)";
  }
  ASSERT_EQ(left, 0);
  std::string sums;  // each call leaves its x behind its +
  for (std::size_t i = 0; i < exact.size(); ++i) {
    if (exact[i] == '+') sums += "*F";
  }
  EXPECT_EQ(Expand(exact), sums);

  code = std::make_unique<vm::ExecCode>();
  EXPECT_EQ(Expand(exact + "+d1(x)"), "マクロ関数の展開回数が多すぎます");

  // Three calls of the one before, fourteen levels deep: 1,594,323 replacements.
  Define("t1", "$1");
  for (int k = 2; k <= 14; ++k) {
    const std::string before = "t" + std::to_string(k - 1);
    Define(("t" + std::to_string(k)).c_str(),
           (before + "(" + before + "(" + before + "($1)))").c_str());
  }
  code = std::make_unique<vm::ExecCode>();
  EXPECT_EQ(Expand("t14(7)"), "マクロ関数の展開回数が多すぎます");
}

TEST_F(MacroExpansionTest, TellsTheCallThatWentOverTheBudget) {
  Define("e1", "$1");
  for (int k = 2; k <= 12; ++k) {
    const std::string before = "e" + std::to_string(k - 1);
    Define(("e" + std::to_string(k)).c_str(),
           (before + "(" + before + "(" + before + "($1)))").c_str());
  }
  ErrorPlace place;
  ASSERT_EQ(CompileExpression(*machine, "1+e12(y)", *code, errorText, place), 0);
  EXPECT_STREQ(errorText, "マクロ関数の展開回数が多すぎます");
  // Every token in place stands for the call e12(y): offsets 2 to 8 of the text.
  EXPECT_EQ(place.offset, 2);
  EXPECT_EQ(place.length, 6);
}

// The closing index counts from the start of the sequence, not from the name: F*#(F) gives 5.
// Commas inside an inner pair don't cut. One top-level comma makes two arguments, and #() still
// has one, which is empty.
TEST(SplitArguments, CutsAnArgumentListAtItsTopLevelCommas) {
  struct Case {
    const char* kinds;
    std::vector<std::string> arguments;
    int closing;
  } cases[] = {
      {"#()", {""}, 2},
      {"#(F)", {"F"}, 3},
      {"#(F,)", {"F", ""}, 4},
      {"#(,F)", {"", "F"}, 4},
      {"#(F*f,#(F,F),(F,F))*F", {"F*f", "#(F,F)", "(F,F)"}, 18},
      {"#(,,,,,,,,,)", {"", "", "", "", "", "", "", "", "", ""}, 11},
      {"F*#(F)", {"F"}, 5},
  };
  for (const Case& c : cases) {
    TokenSeq seq;
    std::strcpy(seq.kinds, c.kinds);
    for (int i = 0; c.kinds[i] != '\0'; ++i) seq.values[i] = static_cast<std::uint16_t>(i);
    const int name = static_cast<int>(std::strchr(c.kinds, '#') - c.kinds);
    ArgumentList args;
    int closing = -1;
    char errorText[vm::kErrorTextSize] = {};
    ASSERT_EQ(SplitArguments(seq, name, args, closing, errorText), 1) << c.kinds;
    EXPECT_EQ(closing, c.closing) << c.kinds;
    // Fatal, because the loop below uses the same index for the expected list.
    ASSERT_EQ(args.count, static_cast<int>(c.arguments.size())) << c.kinds;
    for (int i = 0; i < args.count; ++i) {
      TokenSeq argument;
      CopyArgument(args, i, argument);
      EXPECT_EQ(std::string(argument.kinds), c.arguments[i]) << c.kinds << " argument " << i;
    }
  }
  // The values travel with their kinds.
  TokenSeq seq;
  std::strcpy(seq.kinds, "#(F,f)");
  seq.values[2] = 0x8003;
  seq.values[4] = 0x4002;
  ArgumentList args;
  int closing = 0;
  char errorText[vm::kErrorTextSize] = {};
  ASSERT_EQ(SplitArguments(seq, 0, args, closing, errorText), 1);
  TokenSeq second;
  // In #(F,f) the second argument is token 4, so its value must arrive at index 0 of the copy.
  CopyArgument(args, 1, second);
  EXPECT_EQ(second.values[0], 0x4002);
}

TEST(SplitArguments, RefusesAnEleventhArgument) {
  TokenSeq seq;
  // Ten commas separate eleven empty arguments.
  std::strcpy(seq.kinds, "#(,,,,,,,,,,)");
  ArgumentList args;
  int closing = 0;
  char errorText[vm::kErrorTextSize] = {};
  EXPECT_EQ(SplitArguments(seq, 0, args, closing, errorText), 0);
  EXPECT_STREQ(errorText, "関数の引数が多すぎます");
}

// Both bounds are inclusive, and the result is the last index of the argument. (F,F),F gives 4
// because the inner comma lies at depth one, and < and > nest like parentheses. With no stop in
// range the result is last; an empty argument gives first - 1, which is -1 for ,F.
TEST(FindArgumentEnd, StopsBeforeTheFirstCommaOrCloseAtDepthZero) {
  struct Case {
    const char* kinds;
    int first;
    int last;
    int end;
  } cases[] = {
      {"F*f,F", 0, 4, 2},    {"F*f)", 0, 3, 2},  {"(F,F),F", 0, 6, 4},
      {"#<F,F>,F", 0, 7, 5}, {"F*f>", 0, 3, 2},  {"F*f", 0, 2, 2},
      {",F", 0, 1, -1},      {"F,F*F", 2, 4, 4}, {"F*f,F", 0, 1, 1},
  };
  for (const Case& c : cases) {
    TokenSeq seq;
    std::strcpy(seq.kinds, c.kinds);
    EXPECT_EQ(FindArgumentEnd(seq, c.first, c.last), c.end) << c.kinds;
  }
}

// Both bounds belong to the stretch replaced, so equal bounds replace one token. An empty
// insertion just closes the gap.
TEST(SpliceTokens, ReplacesAStretchByAnotherSequence) {
  struct Case {
    const char* kinds;
    int first;
    int last;
    const char* inserted;
    const char* result;
  } cases[] = {
      {"F*$*f", 2, 2, "(F)", "F*(F)*f"}, {"F*$*f", 2, 2, "", "F**f"},
      {"\\(F)*f", 0, 3, "F*F", "F*F*f"}, {"\\()", 0, 2, "f", "f"},
      {"F", 0, 0, "fff", "fff"},
  };
  for (const Case& c : cases) {
    TokenSeq seq, inserted;
    std::strcpy(seq.kinds, c.kinds);
    for (int i = 0; c.kinds[i] != '\0'; ++i) seq.values[i] = static_cast<std::uint16_t>(100 + i);
    std::strcpy(inserted.kinds, c.inserted);
    for (int i = 0; c.inserted[i] != '\0'; ++i) inserted.values[i] = static_cast<std::uint16_t>(i);
    char errorText[vm::kErrorTextSize] = {};
    ASSERT_EQ(SpliceTokens(seq, c.first, c.last, inserted, errorText), 1) << c.kinds;
    EXPECT_STREQ(seq.kinds, c.result) << c.kinds;
  }
  // Values move with their kinds.
  TokenSeq seq, inserted;
  std::strcpy(seq.kinds, "F$f");
  seq.values[0] = 7;
  seq.values[2] = 9;
  std::strcpy(inserted.kinds, "ss");
  inserted.values[0] = 1;
  inserted.values[1] = 2;
  char errorText[vm::kErrorTextSize] = {};
  ASSERT_EQ(SpliceTokens(seq, 1, 1, inserted, errorText), 1);
  // One token gives way to two, so the 9 moves from index 2 to index 3.
  EXPECT_EQ(std::vector<std::uint16_t>(seq.values, seq.values + 4),
            (std::vector<std::uint16_t>{7, 1, 2, 9}));
}

// The limit applies to the length of the result, and is one less than the 300 tokens the tokenizer
// accepts.
TEST(SpliceTokens, HoldsAtMost299Tokens) {
  char errorText[vm::kErrorTextSize] = {};
  TokenSeq inserted;
  std::strcpy(inserted.kinds, "ff");
  TokenSeq seq;
  std::memset(seq.kinds, 'F', 298);  // 298 - 1 + 2 = 299 fits
  ASSERT_EQ(SpliceTokens(seq, 0, 0, inserted, errorText), 1);
  EXPECT_EQ(TokenCount(seq), 299);
  std::memset(seq.kinds, 'F', 299);  // 299 - 1 + 2 = 300 does not
  seq.kinds[299] = '\0';
  EXPECT_EQ(SpliceTokens(seq, 0, 0, inserted, errorText), 0);
  EXPECT_STREQ(errorText, "生成過程コード領域が足りません");
}

}  // namespace
}  // namespace pixmuta::lang::test
