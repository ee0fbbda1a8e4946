// The machine's instruction table against the compiler's operator table: every code the
// operator table carries has one instruction row, named and typed as its first row.
#include <gtest/gtest.h>

#include <cstring>

#include "lang/op_table.h"
#include "vm/exec_code.h"
#include "vm/instruction_table.h"

namespace pixmuta::lang {
namespace {

// Counts to the end of the table, which a row with code 0 marks, so that a duplicate row shows up;
// a search would stop at the first.
int InstructionRowsWithCode(std::uint16_t code) {
  int count = 0;
  for (const vm::InstructionRow* row = vm::kInstructionTable; row->code != 0; ++row) {
    if (row->code == code) ++count;
  }
  return count;
}

TEST(InstructionTable, HasOneRowForEveryCodeOfTheOperatorTable) {
  for (int index = 1; kOpTable[index].code != 0; ++index) {
    const OpRow& op = kOpTable[index];
    EXPECT_EQ(InstructionRowsWithCode(op.code), 1) << "row " << index << " " << op.name;
    // Several operator rows may share a code, and the instruction row has to agree with the first
    // of them, not with each one.
    const OpRow* first = FindRowByCode(op.code);
    const vm::InstructionRow* row = vm::FindInstruction(op.code);
    ASSERT_NE(row, nullptr) << "row " << index << " " << op.name;
    EXPECT_STREQ(row->text, first->name) << op.code;
    EXPECT_EQ(row->resultType, first->resultType) << op.code;
  }
}

TEST(InstructionTable, CarriesNoCodeTheOperatorTableLacks) {
  int rows = 0;
  for (const vm::InstructionRow* row = vm::kInstructionTable; row->code != 0; ++row) {
    ++rows;
    EXPECT_NE(FindRowByCode(row->code), nullptr) << row->code << " " << row->text;
  }
  int codes = 0;
  for (int first : {1, kFirstCallOnlyRow}) {
    for (int index = first; kOpTable[index].code != 0; ++index) {
      if (FindRowByCode(kOpTable[index].code) == &kOpTable[index]) ++codes;
    }
  }
  EXPECT_EQ(rows, codes);
}

TEST(InstructionTable, FindsNothingForCodesNoOperationCarries) {
  const std::uint16_t codes[] = {
      0, 1, 99, 1321, 29999, vm::kInitCode, vm::kIfCode, vm::kGotoCode, 65535};
  for (std::uint16_t code : codes) {
    EXPECT_EQ(vm::FindInstruction(code), nullptr) << code;
  }
}

}  // namespace
}  // namespace pixmuta::lang
