#include "ui/logic/language_summary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "lang/names.h"
#include "lang/op_table.h"
#include "lang/predefined_variables.h"
#include "vm/error_text.h"
#include "vm/machine.h"

namespace pixmuta::ui {
namespace {

// The ASCII words of the summary (names of variables, operators and functions).
std::set<std::string> WordsOf(const char* text) {
  std::set<std::string> words;
  std::string word;
  // The terminating zero goes through the body too, so a word at the very end is stored before the
  // return.
  for (const char* p = text;; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80 && (std::isalnum(c) || c == '_')) {
      word += char(c);
      continue;
    }
    // Drops numbers and whatever else starts with a digit.
    if (!word.empty() && !std::isdigit(static_cast<unsigned char>(word[0]))) words.insert(word);
    word.clear();
    if (c == '\0') return words;
  }
}

TEST(LanguageSummary, NamesEveryFunctionAndWordOperatorOfTheLanguage) {
  const std::set<std::string> words = WordsOf(LanguageSummary());
  for (int row = 1; row < lang::kFirstCallOnlyRow + lang::kCallOnlyRowCount; ++row) {
    const std::string name = lang::kOpTable[row].name;
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    EXPECT_EQ(words.count(name), 1u) << name << " is missing";
  }
  for (const char* keyword : {"if", "for", "while", "let"}) EXPECT_EQ(words.count(keyword), 1u);
}

TEST(LanguageSummary, NamesNothingTheLanguageDoesNotKnow) {
  auto machine = std::make_unique<vm::Machine>();
  // Must come before the lookups, which are made against this machine.
  lang::DefinePredefinedVariables(*machine);
  char errorText[vm::kErrorTextSize];
  for (const std::string& word : WordsOf(LanguageSummary())) {
    const bool known = lang::CheckName(*machine, word.c_str(), errorText) != 0 &&
                       lang::CheckName(*machine, word.c_str(), errorText) != lang::kMacroClass;
    EXPECT_TRUE(known) << word;
  }
}

TEST(LanguageSummary, EndsEveryLineWithCarriageReturnAndLineFeed) {
  const std::string text = LanguageSummary();
  ASSERT_FALSE(text.empty());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
  }
  // The loop checks only the line feeds it finds; this requires the last line to be ended as well.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
}  // namespace pixmuta::ui
