// Every example of the user's guide, docs/filters.md, run through pixmuta-cli --eval: the
// guide states what each gives, and this holds it to what the program really does.
//
// Two kinds of example are taken from the guide:
//  - table rows whose first cell is one code span (the expression) and whose second cell is
//    one code span (the value printed) or "error: " and a code span (the message); each runs
//    alone in a fresh pixmuta-cli;
//  - ```console blocks: "$ pixmuta-cli --eval '...' ..." lines, each followed by the lines it
//    prints.
// The guide is UTF-8, as the CLI's output is.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"

namespace pixmuta::cli {
namespace {

using testing::CliOutcome;
using testing::RunCli;

std::vector<std::string> GuideLines() {
  std::ifstream in(PIXMUTA_SOURCE_DIR "/docs/filters.md", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A "|" inside a table cell is written "\|".
std::string UnescapeCell(std::string text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') continue;
    plain += text[i];
  }
  return plain;
}

struct TableExample {
  int line;
  std::string expression;
  std::string expected;  // the value line, or the message
  bool error;
};

// A table row "| `expression` | `value` |..." or "| `expression` | error: `message` |...",
// after any white space. The code spans hold no backtick; "\|" inside them is part of the
// span. False for any other line.
bool ReadTableRow(const std::string& line, std::string& expression, std::string& expected,
                  bool& error) {
  std::size_t at = 0;
  while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  const auto take = [&](const std::string& text) {
    if (line.compare(at, text.size(), text) != 0) return false;
    at += text.size();
    return true;
  };
  const auto span = [&](std::string& text) {
    if (!take("`")) return false;
    const std::size_t close = line.find('`', at);
    if (close == std::string::npos || close == at) return false;
    text = line.substr(at, close - at);
    at = close + 1;
    return true;
  };
  if (!take("| ") || !span(expression) || !take(" | ")) return false;
  error = take("error: ");
  return span(expected) && take(" |") && line.find_first_of("\r\n", at) == std::string::npos;
}

std::vector<TableExample> TableExamples(const std::vector<std::string>& lines) {
  std::vector<TableExample> examples;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string expression, expected;
    bool error = false;
    if (!ReadTableRow(lines[i], expression, expected, error)) continue;
    examples.push_back(
        {static_cast<int>(i + 1), UnescapeCell(expression), UnescapeCell(expected), error});
  }
  return examples;
}

struct ConsoleExample {
  int line;
  std::string command;
  std::vector<std::string> arguments;  // after "pixmuta-cli"
  std::string output;
};

// Splits a shell command line of words and single-quoted words; false on anything else.
bool SplitCommand(const std::string& command, std::vector<std::string>& words) {
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '\'') {
      const std::size_t close = command.find('\'', i + 1);
      if (close == std::string::npos) return false;
      word += command.substr(i + 1, close - i - 1);
      inWord = true;
      i = close;
    } else if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"' || c == '\\' || c == '$' || c == '`') {
      return false;  // the guide's commands use single quotes only
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return true;
}

std::vector<ConsoleExample> ConsoleExamples(const std::vector<std::string>& lines) {
  std::vector<ConsoleExample> examples;
  bool inBlock = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!inBlock) {
      inBlock = line == "```console";
      continue;
    }
    if (line == "```") {
      inBlock = false;
    } else if (line.rfind("$ ", 0) == 0) {
      examples.push_back({static_cast<int>(i + 1), line.substr(2), {}, ""});
    } else if (!examples.empty()) {
      examples.back().output += line + "\n";
    } else {
      ADD_FAILURE() << "docs/filters.md:" << i + 1 << ": output before any command";
    }
  }
  EXPECT_FALSE(inBlock) << "a console block of docs/filters.md is not closed";
  return examples;
}

TEST(GuideExamples, EveryTableExampleGivesTheStatedResult) {
  const std::vector<TableExample> examples = TableExamples(GuideLines());
  ASSERT_FALSE(examples.empty()) << "no examples found in docs/filters.md";
  for (const TableExample& e : examples) {
    SCOPED_TRACE("docs/filters.md:" + std::to_string(e.line) + ": " + e.expression);
    const CliOutcome result = RunCli({"--eval", e.expression});
    if (e.error) {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, e.expected + "\n");
    } else {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.out, e.expected + "\n");
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST(GuideExamples, EveryConsoleSessionPrintsWhatTheGuideShows) {
  std::vector<ConsoleExample> examples = ConsoleExamples(GuideLines());
  ASSERT_FALSE(examples.empty()) << "no console examples found in docs/filters.md";
  for (ConsoleExample& e : examples) {
    SCOPED_TRACE("docs/filters.md:" + std::to_string(e.line) + ": " + e.command);
    std::vector<std::string> words;
    ASSERT_TRUE(SplitCommand(e.command, words));
    ASSERT_GE(words.size(), 2u);
    ASSERT_EQ(words[0], "pixmuta-cli");
    ASSERT_EQ(words[1], "--eval");  // the sessions only evaluate, they touch no file
    const CliOutcome result = RunCli(std::vector<std::string>(words.begin() + 1, words.end()));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, e.output);
    EXPECT_EQ(result.err, "");
  }
}

TEST(GuideExamples, CommandSplitting) {
  struct Case {
    const char* command;
    bool ok;
    std::vector<std::string> words;
  } cases[] = {
      {"pixmuta-cli --eval '2+3'", true, {"pixmuta-cli", "--eval", "2+3"}},
      {"a 'b c' d", true, {"a", "b c", "d"}},
      {"a 'x \"y\"'", true, {"a", "x \"y\""}},
      {"a ''", true, {"a", ""}},
      {"a 'open", false, {}},
      {"a \"b\"", false, {}},
      {"a $HOME", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    EXPECT_EQ(SplitCommand(c.command, words), c.ok) << c.command;
    if (c.ok) {
      EXPECT_EQ(words, c.words) << c.command;
    }
  }
}

}  // namespace
}  // namespace pixmuta::cli
