/*
 * Walks the instructions up to the first empty one and writes each as its number, name, operands
 * and result slot. Nothing is executed: constants come from the program, variable names from the
 * machine's tables. Each piece is formatted in a local buffer and then streamed, and a write error
 * shows only in the final return value.
 */
#include "vm/code_listing.h"

#include <cstdio>
#include <fstream>

#include "vm/instruction_table.h"
#include "vm/value_ref.h"

namespace pixmuta::vm {
namespace {

// Room for the longest piece: "%lf" of the largest double, or a quoted 200-byte text.
constexpr int kPieceSize = 400;

// Control codes are split off by their top bit and named here, not through the instruction table.
// An unknown code of either group prints question marks and the listing goes on.
void WriteName(std::ofstream& out, std::uint16_t code) {
  if (code & kControlBit) {
    switch (code) {
      case kInitCode: out << "#init  "; return;
      case kIfCode: out << "#if  "; return;
      case kGotoCode: out << "#goto  "; return;
      default: out << "#??  "; return;
    }
  }
  if (const InstructionRow* row = FindInstruction(code)) {
    out << row->text << "  ";
  } else {
    out << "?? ";
  }
}

// Slots by index, constants by value, variables by name; anything else (NoOperand, jump
// targets of other tags, indexes past a table) by its bare index.
void WriteOperand(std::ofstream& out, const Machine& machine, const ExecCode& program,
                  ValueRef ref) {
  const std::uint16_t tag = TagOf(ref);
  const int index = IndexOf(ref);
  char piece[kPieceSize];
  if (tag == kNumSlotTag) {
    // Slot indexes need no bound here because only the index is printed. A jump target such as 12
    // has the numeric slot's tag 0x0000, so it also appears as wf[12].
    std::snprintf(piece, sizeof piece, "wf[%d] ", index);
  } else if (tag == kStrSlotTag) {
    std::snprintf(piece, sizeof piece, "ws[%d] ", index);
  } else if (tag == kNumConstTag && index < kNumConstCount) {
    std::snprintf(piece, sizeof piece, "%lf ", program.numConsts[index].value);
  } else if (tag == kStrConstTag && index < kStrConstCount) {
    std::snprintf(piece, sizeof piece, "\"%.200s\" ", program.strConsts[index].text);
  } else if (tag == kNumVarTag && index < kNumVarCount) {
    // The precision stops the read after 20 bytes, even when no NUL has been met.
    std::snprintf(piece, sizeof piece, "%.20s ", machine.numVars[index].name);
  } else if (tag == kStrVarTag && index < kStrVarCount) {
    std::snprintf(piece, sizeof piece, "%.20s ", machine.strVars[index].name);
  } else {
    std::snprintf(piece, sizeof piece, "%03d ", index);
  }
  out << piece;
}

// A control instruction gets no arrow, since ControlStep does not use its result field.
void WriteLineEnd(std::ofstream& out, const Instruction& instruction) {
  char piece[kPieceSize];
  if (instruction.code & kControlBit) {
    piece[0] = '\0';
  } else if (TagOf(instruction.result) == kNumSlotTag) {
    std::snprintf(piece, sizeof piece, " → wf[%d]", IndexOf(instruction.result));
  } else if (TagOf(instruction.result) == kStrSlotTag) {
    std::snprintf(piece, sizeof piece, " → ws[%d]", IndexOf(instruction.result));
  } else {
    std::snprintf(piece, sizeof piece, "→ ??");
  }
  out << piece << '\n';
}

}  // namespace

int WriteCodeListing(const Machine& machine, const std::filesystem::path& fileName,
                     const ExecCode& program) {
  std::ofstream out(fileName, std::ios::out | std::ios::trunc);
  if (!out) return 0;
  out << "実行コードの表示\n";
  // The bound is tested before the element is read, so an array with no empty instruction is
  // listed through index 100 and stops there.
  for (int i = 0; i < kCodeCount && program.code[i].code != 0; ++i) {
    const Instruction& instruction = program.code[i];
    char number[16];
    std::snprintf(number, sizeof number, "%03d: ", i);
    out << number;
    WriteName(out, instruction.code);
    // The first zero ends the operands, so a jump target of 0 and whatever follows it are left out
    // of the line.
    for (int k = 0; k < kOperandCount && instruction.operands[k] != 0; ++k) {
      WriteOperand(out, machine, program, instruction.operands[k]);
    }
    WriteLineEnd(out, instruction);
  }
  // Closing flushes the buffered text, so a failure at that point is still seen by the test of the
  // stream below.
  out.close();
  return out ? 1 : 0;
}

}  // namespace pixmuta::vm
