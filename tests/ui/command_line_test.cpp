/*
 * Checks the path PathFromCommandLine takes from a whole command line. The text comes back
 * unchanged, except that one pair of double quotes is removed when it encloses the line and no
 * other quote stands between. Each pair of strings below runs as a test of its own.
 */
#include "ui/logic/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace pixmuta::ui {
namespace {

struct CommandLineCase {
  const wchar_t* commandLine;
  const wchar_t* path;
};

// Empty, as it only ties the parameter type to TEST_P and the suite below.
class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, GivesThePathToOpen) {
  EXPECT_EQ(PathFromCommandLine(GetParam().commandLine), std::wstring(GetParam().path));
}

// A lone quote is both first and last character but no pair, so it stays, while two quotes give an
// empty path. A space outside the quotes also keeps them in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(CommandLineCase{L"", L""},
                      CommandLineCase{L"C:\\images\\pattern.bmp", L"C:\\images\\pattern.bmp"},
                      // Spaces never split the line.
                      CommandLineCase{L"C:\\my images\\a b.bmp", L"C:\\my images\\a b.bmp"},
                      CommandLineCase{L"\"C:\\my images\\a b.bmp\"", L"C:\\my images\\a b.bmp"},
                      CommandLineCase{L"\"\"", L""}, CommandLineCase{L"\"x\"", L"x"},
                      // Japanese names pass through untouched.
                      CommandLineCase{L"\"C:\\画像\\ﾃｽﾄ.bmp\"", L"C:\\画像\\ﾃｽﾄ.bmp"},
                      // Only one enclosing pair is removed; everything else stays as given.
                      CommandLineCase{L"\"", L"\""},
                      CommandLineCase{L"\"C:\\a.bmp", L"\"C:\\a.bmp"},
                      CommandLineCase{L"C:\\a.bmp\"", L"C:\\a.bmp\""},
                      CommandLineCase{L"\"C:\\a.bmp\" ", L"\"C:\\a.bmp\" "},
                      CommandLineCase{L" \"C:\\a.bmp\"", L" \"C:\\a.bmp\""},
                      CommandLineCase{L"\"a.bmp\" \"b.bmp\"", L"\"a.bmp\" \"b.bmp\""},
                      CommandLineCase{L"\"a\"b.bmp\"", L"\"a\"b.bmp\""},
                      CommandLineCase{L"\"\"\"", L"\"\"\""}));

}  // namespace
}  // namespace pixmuta::ui
