/*
 * Checks the text file that WriteCodeListing makes from a code. The tests place instructions by
 * hand, write the listing into a temporary folder and compare the file's bytes with the expected
 * lines, so spacing, arrows and line ends all count.
 */
#include "vm/code_listing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "hand_code.h"
#include "support/temp_dir.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

namespace fs = std::filesystem;
using test::SetInstruction;
using test::Wf;
using test::Ws;

#ifdef _WIN32
// The file is compared byte for byte, so the expected line end has to be the platform's own.
constexpr const char* kEol = "\r\n";
#else
constexpr const char* kEol = "\n";
#endif

// The machine supplies the variable names of the listing: numeric variable 1 is listed as x and
// string variable 2 as title.
class CodeListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(machine->numVars[1].name, "x");
    std::strcpy(machine->strVars[2].name, "title");
  }

  // The listing file's bytes exactly as written.
  std::string Listing() {
    // The path is fixed, so a second call in a test writes over the first listing. EXPECT is used
    // because ASSERT cannot return from a function that gives back a value.
    const fs::path file = dir / "code.txt";
    EXPECT_TRUE(WriteCodeListing(*machine, file, *code));
    return ::pixmuta::testing::ReadFileText(file);
  }

  // Every line gets a line end, the last one included.
  static std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + kEol;
    return text;
  }

  ::pixmuta::testing::TempDir dir;
  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  std::unique_ptr<ExecCode> code = std::make_unique<ExecCode>();
};

TEST_F(CodeListingTest, EmptyCodeGivesTheHeadingAlone) {
  EXPECT_EQ(Listing(), Lines({"実行コードの表示"}));
}

// Constants are listed by value, variables by name and work cells as wf or ws with their index. A
// result of 0 gives no arrow.
TEST_F(CodeListingTest, EveryOperandFormAndLineEnd) {
  const ValueRef two = test::NumConstRef(*code, 1, 2);
  const ValueRef abc = test::StrConstRef(*code, 1, "abc");
  SetInstruction(*code, 0, kAddCode, {Wf(1), two}, Wf(2));
  SetInstruction(*code, 1, kStrAddCode, {abc, test::StrVarRef(2)}, Ws(3));
  // NoOperand holds its place and is listed as 000, whereas a plain 0, as in instruction 8, ends
  // the list.
  SetInstruction(*code, 2, kNegateCode, {NoOperand, Wf(3)}, Wf(4));
  SetInstruction(*code, 3, kAssignCode, {test::NumVarRef(1), two}, Wf(5));
  SetInstruction(*code, 4, kInitCode, {Wf(6)}, 0);
  // Jump targets are bare instruction numbers and are listed like work cells: 6 and 7 come out as
  // wf[6] and wf[7].
  SetInstruction(*code, 5, kIfCode, {Wf(6), 6, 7}, 0);
  SetInstruction(*code, 6, kCopyNothingCode, {NoOperand, NoOperand}, Wf(7));
  SetInstruction(*code, 7, kGotoCode, {5}, 0);
  SetInstruction(*code, 8, kIfCode, {Wf(6), 0, 7}, 0);  // instruction 0 ends the operands
  SetInstruction(*code, 9, 40020, {}, 0);
  SetInstruction(*code, 10, 12345, {0x2005}, 0x4001);
  SetInstruction(*code, 11, kStrAssignCode, {test::StrVarRef(2), abc}, Ws(1));
  SetInstruction(*code, 12, kStrAddAssignCode, {test::StrVarRef(2), abc}, Ws(1));
  SetInstruction(*code, 13, kRedPixelCode, {Wf(1), Wf(2)}, Wf(8));
  // Five operands, the longest list tried here, must all appear.
  SetInstruction(*code, 14, kMaxCode, {Wf(1), Wf(2), Wf(3), Wf(4), Wf(5)}, Wf(9));

  EXPECT_EQ(Listing(), Lines({
                           "実行コードの表示",
                           "000: +  wf[1] 2.000000  → wf[2]",
                           "001: +  \"abc\" title  → ws[3]",
                           "002: -  000 wf[3]  → wf[4]",
                           "003: =  x 2.000000  → wf[5]",
                           "004: #init  wf[6] ",
                           "005: #if  wf[6] wf[6] wf[7] ",
                           "006: @  000 000  → wf[7]",
                           "007: #goto  wf[5] ",
                           "008: #if  wf[6] ",
                           "009: #??  ",
                           "010: ?? 005 → ??",
                           "011: =  title \"abc\"  → ws[1]",
                           "012: +=  title \"abc\"  → ws[1]",
                           "013: R  wf[1] wf[2]  → wf[8]",
                           "014: max  wf[1] wf[2] wf[3] wf[4] wf[5]  → wf[9]",
                       }));
}

// Pins the bytes themselves. The comparison above would also pass if the listing and the expected
// text shared some other encoding.
TEST_F(CodeListingTest, ArrowIsTheShiftJisCharacter) {
  SetInstruction(*code, 0, kAddCode, {Wf(1), Wf(2)}, Wf(3));
  const std::string text = Listing();
  EXPECT_NE(text.find("\x81\xA8 wf[3]"), std::string::npos);
}

// The old content is longer than the new listing, so any of it left behind would show after the
// heading.
TEST_F(CodeListingTest, ReplacesAnExistingFileAndFailsWhereItCannotWrite) {
  const fs::path file = dir / "code.txt";
  { std::ofstream(file) << "a much longer old content that must disappear\n"; }
  EXPECT_EQ(Listing(), Lines({"実行コードの表示"}));
  // The folder does not exist, and the listing must fail instead of creating it.
  EXPECT_FALSE(WriteCodeListing(*machine, dir / "missing" / "code.txt", *code));
}

}  // namespace
}  // namespace pixmuta::vm
