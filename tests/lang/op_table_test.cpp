#include "lang/op_table.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/op_codes.h"

namespace pixmuta::lang {
namespace {

// Row 0 is empty so that 0 can mean not found, and the row after the last has code 0. The three
// names pin the numbering, which matters because the tokenizer stores row numbers as token values.
TEST(OpTable, HasEmptyRowZeroAndEndsAfterRow111) {
  EXPECT_STREQ(kOpTable[0].name, "");
  EXPECT_EQ(kOpTable[0].code, 0);
  for (int row = 1; row <= kOpRowCount; ++row) EXPECT_NE(kOpTable[row].code, 0) << row;
  EXPECT_EQ(kOpTable[kOpRowCount + 1].code, 0);
  EXPECT_STREQ(kOpTable[1].name, "+");
  EXPECT_STREQ(kOpTable[82].name, "max");
  EXPECT_STREQ(kOpTable[111].name, "B");
}

TEST(FindOperator, GivesFirstRowOfTheNameOrFails) {
  struct Case {
    const char* text;
    int row;
  } cases[] = {
      {"+", 1},    {"++", 4},   {"-", 9},         {"=", 33},   {"||", 43},
      {"@", 44},   {"add", 47}, {"notequal", 55}, {"abs", 57}, {"define", 66},
      {"pop", 88}, {"R", 109},  {"B", 111},
  };
  for (const Case& c : cases) {
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(FindOperator(c.text, errorText), c.row) << c.text;
  }
  // The comparison is exact, so r and Add miss although R and add exist. A lone & is made of an
  // operator character but is no operator, and for is a keyword kept outside this table.
  const char* missing[] = {"r", "Add", "&", "", "+++", "for"};
  for (const char* text : missing) {
    char errorText[vm::kErrorTextSize] = {};
    char expected[vm::kErrorTextSize];
    std::snprintf(expected, sizeof expected, "オペレータ %s は存在しません", text);
    EXPECT_EQ(FindOperator(text, errorText), 0) << text;
    EXPECT_STREQ(errorText, expected);
  }
}

TEST(FindKeyword, GivesTheKeywordCodeOrFails) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"for", kForKeyword}, {"let", kLetKeyword}, {"if", kIfKeyword}, {"while", kWhileKeyword}};
  for (const Case& c : cases) {
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(FindKeyword(c.text, errorText), c.code) << c.text;
  }
  char errorText[vm::kErrorTextSize] = {};
  EXPECT_EQ(FindKeyword("For", errorText), 0);
  EXPECT_STREQ(errorText, "関数 For は存在しません");
  EXPECT_EQ(FindKeyword("sin", errorText), 0);
  EXPECT_STREQ(errorText, "関数 sin は存在しません");
}

TEST(SelectOverload, PicksTheFirstFittingRow) {
  // The letters give the operand types from left to right, with N for a side that has no operand.
  // Functions have level 0. The level separates uses of one name: - with Nf at level 1 negates,
  // while ff at level 4 subtracts. In the same way ++ is postfix with FN and prefix with NF. A
  // variable may stand for a value, but where F or S is required a constant does not fit, so pop
  // takes F and refuses f. Code 0 means that no row fits.
  struct Case {
    const char* name;
    const char* letters;
    int level;
    std::uint16_t code;
  } cases[] = {
      {"--", "ff", 4, vm::kAddCode},  // a--b is a-(-b)
      {"++", "ff", 4, vm::kAddCode},
      {"-", "ff", 4, vm::kSubCode},
      {"-", "FF", 4, vm::kSubCode},  // variables stand where values are wanted
      {"+", "ss", 4, vm::kStrAddCode},
      {"add", "ss", 4, vm::kStrAddCode},
      {"add", "sf", 4, 0},
      {"add", "fs", 4, 0},
      {"add", "ff", 3, 0},  // wrong level
      {"-", "Nf", 1, vm::kNegateCode},
      {"-", "NF", 1, vm::kNegateCode},
      {"-", "Nf", 4, 0},
      {"++", "FN", 1, vm::kPostIncCode},
      {"++", "NF", 1, vm::kPreIncCode},
      {"++", "fN", 1, 0},  // a constant cannot be incremented
      {"=", "Ff", 9, vm::kAssignCode},
      {"=", "FF", 9, vm::kAssignCode},
      {"=", "Ss", 9, vm::kStrAssignCode},
      {"=", "fF", 9, 0},
      {"=", "Sf", 9, 0},
      {"^=", "ff", 9, 0},  // 2^=3
      {"^=", "Ff", 9, vm::kPowAssignCode},
      {"%=", "Ff", 9, vm::kModAssignCode},
      {"!", "fN", 1, vm::kFactorialCode},
      {"!", "Ns", 1, vm::kStrNotCode},
      {"!=", "ss", 6, vm::kStrNotEqualCode},
      {"notequal", "ss", 6, vm::kStrNotEqualCode},
      {"@", "NN", 1, vm::kCopyNothingCode},
      {"@", "sN", 1, vm::kCopyStrCode},
      {"max", "f", 0, vm::kMaxCode},
      {"max", "fffff", 0, vm::kMaxCode},
      {"max", "fFfSf", 0, 0},
      {"min", "fFfFf", 0, vm::kMinCode},
      {"max", "", 0, 0},
      {"max", "ffffff", 0, 0},
      {"pop", "F", 0, vm::kPopNumVarCode},
      {"pop", "f", 0, 0},
      {"pop", "S", 0, vm::kPopStrVarCode},
      {"push", "S", 0, vm::kPushStrCode},
      {"fpop", "", 0, vm::kFpopCode},
      {"fpop", "f", 0, 0},
      {"getstr", "sff", 0, vm::kGetstrCode},
      {"getstr", "sf", 0, 0},
      {"fcvt", "Ff", 0, vm::kFcvtDigitsCode},
      {"R", "ff", 0, vm::kRedPixelCode},
      {"r", "ff", 0, 0},  // case matters
      {"sin", "f", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectOverload(c.name, c.letters, c.level), c.code)
        << c.name << " " << c.letters << " level " << c.level;
  }
}

TEST(MatchArgTypes, ExpandsRepetitionAndPadsWithN) {
  // The pattern f+ stands for one to five numeric operands, so six letters fail. Missing positions
  // count as N: that is why an empty list matches N, while f against an empty list does not match.
  // In f* the first letter must fit and the rest may be anything.
  struct Case {
    const char* pattern;
    const char* actual;
    bool match;
  } cases[] = {
      {"f+", "fff", true},
      {"f+", "f", true},
      {"f+", "", false},
      {"f+", "ffffff", false},
      {"", "", true},
      // an empty position is no operand
      {"", "N", true},
      {"f", "", false},
      {"Nf", "f", false},
      {"F", "f", false},
      {"f", "F", true},
      {"s", "S", true},
      {"s", "F", false},
      // a leading + takes the actual letters as they are
      {"+", "sF", true},
      {"f*", "fsS", true},
      {"f*", "ssS", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchArgTypes(c.pattern, c.actual), c.match) << c.pattern << " vs " << c.actual;
  }
}

// Two rows can carry one code, as != and notequal do for strings. The first row wins, which here
// gives the symbol and not the word.
TEST(FindRowByCode, GivesTheFirstRowCarryingTheCode) {
  struct Case {
    std::uint16_t code;
    const char* name;
  } cases[] = {
      {vm::kAddCode, "+"},       {vm::kStrAddAssignCode, "+="}, {vm::kStrAssignCode, "="},
      {vm::kStrEqualCode, "=="}, {vm::kStrNotEqualCode, "!="},  {vm::kMaxCode, "max"},
      {vm::kBluePixelCode, "B"},
  };
  for (const Case& c : cases) {
    const OpRow* row = FindRowByCode(c.code);
    // Fatal, because the name is read through the pointer next.
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_STREQ(row->name, c.name) << c.code;
  }
  // Row 0 and the end row carry code 0, yet a search for it must find nothing.
  EXPECT_EQ(FindRowByCode(0), nullptr);
  EXPECT_EQ(FindRowByCode(99), nullptr);
  EXPECT_EQ(FindRowByCode(40000), nullptr);
}

TEST(ResultTypeOf, TakesTheFirstRowsResultType) {
  struct Case {
    std::uint16_t code;
    char type;
  } cases[] = {
      {vm::kAddCode, 'f'},       {vm::kStrAddCode, 's'},      {vm::kStrAddAssignCode, 's'},
      {vm::kStrAssignCode, 's'}, {vm::kStrNotEqualCode, 'f'}, {vm::kStrGreaterCode, 'f'},
      {vm::kCopyStrCode, 's'},   {vm::kGetstrCode, 's'},      {vm::kStrlenCode, 'f'},
      {vm::kRedPixelCode, 'f'},
  };
  for (const Case& c : cases) {
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(ResultTypeOf(c.code, errorText), c.type) << c.code;
  }
  const std::uint16_t unknownCodes[] = {0, 99, vm::kInitCode};
  for (std::uint16_t code : unknownCodes) {
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(ResultTypeOf(code, errorText), 0) << code;
    EXPECT_STREQ(errorText, "命令が見つかりません");
  }
}

}  // namespace
}  // namespace pixmuta::lang
