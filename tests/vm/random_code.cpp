/*
 * Builds random instruction codes, including ones no compiler needs to produce, for comparing two
 * ways of running them. MakeRandomCode clears the code, fills both constant tables, then fills the
 * instructions from index 0 and gives a few codes a special shape. The operation is drawn first
 * and decides whether the operands are refs or jump targets. All draws come from the caller's one
 * random stream, so a seed repeats its codes only while the order of draws stays the same.
 */
#include "random_code.h"

#include <cstring>
#include <limits>
#include <vector>

#include "lang/op_table.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::vm::test {

namespace {

// Every code of the operator table, once.
const std::vector<std::uint16_t>& TableCodes() {
  // Built on the first call and kept for the later ones.
  static const std::vector<std::uint16_t> codes = [] {
    std::vector<std::uint16_t> list;
    // Row 0 is passed over, and a row with code 0 ends the table.
    for (int row = 1; lang::kOpTable[row].code != 0; ++row) {
      bool seen = false;
      // An operation with several rows is listed once, so it is not drawn more often than the
      // others.
      for (std::uint16_t c : list) seen = seen || c == lang::kOpTable[row].code;
      if (!seen) list.push_back(lang::kOpTable[row].code);
    }
    return list;
  }();
  return codes;
}

std::uint16_t RandomOpCode(SeededRandom& random) {
  static constexpr std::uint16_t kOdd[] = {1,     99,     103,   29999, 30000, 30004,
                                           32767, 0x8000, 40001, 40020, 0xFFFF};
  // The second chance applies to the remaining 94 in 100, so about 11 in 100 are control codes and
  // 83 come from the table.
  if (random.Percent(6)) return random.Pick(kOdd);
  if (random.Percent(12)) {
    static constexpr std::uint16_t kControl[] = {kInitCode, kIfCode, kGotoCode};
    return random.Pick(kControl);
  }
  const std::vector<std::uint16_t>& codes = TableCodes();
  return codes[random.Below(static_cast<int>(codes.size()))];
}

// The size of the table a tag indexes, or 0 for tags that name nothing.
int TableSize(std::uint16_t tag) {
  switch (tag) {
    case kNumSlotTag: return kNumSlotCount;
    case kStrSlotTag: return kStrSlotCount;
    case kNumConstTag: return kNumConstCount;
    case kStrConstTag: return kStrConstCount;
    case kNumVarTag: return kNumVarCount;
    case kStrVarTag: return kStrVarCount;
    default: return 0;
  }
}

ValueRef RandomRef(SeededRandom& random) {
  static constexpr std::uint16_t kTags[] = {kNumSlotTag,  kStrSlotTag, kNumConstTag,
                                            kStrConstTag, kNumVarTag,  kStrVarTag};
  static constexpr std::uint16_t kOtherTags[] = {0x2000, 0x3000, 0x6000, 0x7000,
                                                 0xA000, 0xB000, 0xF000};
  // An empty operand can fall before filled ones, which gives operands after an end mark.
  if (random.Percent(4)) return NoOperand;
  const std::uint16_t tag = random.Percent(92) ? random.Pick(kTags) : random.Pick(kOtherTags);
  const int size = TableSize(tag);
  // Few small indexes make instructions share slots, so one reads what another wrote.
  int index = random.Between(1, 6);
  const int choice = random.Below(100);
  if (choice < 6) {
    index = 0;
  } else if (choice < 14 && size > 0) {
    // For number constants, a table of 50, this gives 49 or 50. A tag without a table has size 0
    // and falls through to the next branch, so it gets 0xFFF more often.
    index = random.Percent(50) ? size - 1 : size;
  } else if (choice < 18) {
    index = 0xFFF;
  } else if (choice < 22) {
    index = random.Below(0x1000);
  }
  return static_cast<ValueRef>(tag | index);
}

ValueRef RandomResult(SeededRandom& random) {
  // Mostly the same small slots that RandomRef reads; the rest may name constants, variables or
  // nothing.
  if (random.Percent(80)) {
    const std::uint16_t tag = random.Percent(65) ? kNumSlotTag : kStrSlotTag;
    return static_cast<ValueRef>(tag | random.Between(1, 6));
  }
  return RandomRef(random);
}

std::uint16_t RandomTarget(SeededRandom& random, int index) {
  static constexpr std::uint16_t kFar[] = {99, 100, 101, 200, 0xFFFF};
  if (random.Percent(12)) return random.Pick(kFar);
  // Near targets lie ahead of the instruction, so they form no loop by themselves, though they may
  // pass the last filled instruction.
  return static_cast<std::uint16_t>(index + random.Between(1, 4));
}

void FillConstants(SeededRandom& random, ExecCode& code) {
  static constexpr double kNumbers[] = {0.0,
                                        -0.0,
                                        1.0,
                                        2.0,
                                        0.5,
                                        -3.0,
                                        21.0,
                                        45.0,
                                        1e19,
                                        1e20,
                                        1e-20,
                                        10000.0,
                                        3.0,
                                        255.0,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity()};
  static constexpr const char* kTexts[] = {
      "",
      "abc",
      "ABC",
      "x",
      "dn1",
      "mf1",
      "$1+1",
      "1e3",
      "日本",
      "nothing",
      "9a",
      "sq",
      "a very long text a very long text a very long text a very long text a very long "
      "text a very long text a very long text a very long text a very long text a very "
      "long text",
  };
  for (NumConst& c : code.numConsts) {
    // A free constant gets a value too, so reading it gives more than zero or an empty text.
    c.used = random.Percent(80) ? kUsedFlag : 0;
    c.value = random.Pick(kNumbers);
  }
  for (StrConst& c : code.strConsts) {
    c.used = random.Percent(80) ? kUsedFlag : 0;
    const char* text = random.Pick(kTexts);
    // strncpy writes no end mark when the text fills all kMaxText characters, so the next line
    // sets one.
    std::strncpy(c.text, text, kMaxText);
    c.text[kMaxText] = '\0';
  }
}

void FillInstruction(SeededRandom& random, ExecCode& code, int index) {
  Instruction& instruction = code.code[index];
  instruction = Instruction{};
  instruction.code = RandomOpCode(random);
  switch (instruction.code) {
    case kInitCode: instruction.operands[0] = RandomResult(random); break;
    case kIfCode:
      instruction.operands[0] = random.Percent(70) ? RandomResult(random) : RandomRef(random);
      // Targets are plain instruction numbers, without a tag.
      instruction.operands[1] = RandomTarget(random, index);
      instruction.operands[2] = RandomTarget(random, index);
      break;
    case kGotoCode: instruction.operands[0] = RandomTarget(random, index); break;
    default: {
      const int count = random.Between(0, kOperandCount);
      for (int i = 0; i < count; ++i) instruction.operands[i] = RandomRef(random);
      break;
    }
  }
  // Control instructions carry 0 here; a code left for FindCodeEnd may end with one that does not.
  instruction.result =
      (instruction.code & kControlBit) != 0 && random.Percent(80) ? 0 : RandomResult(random);
}

}  // namespace

void MakeRandomCode(SeededRandom& random, ExecCode& code) {
  code = ExecCode{};
  FillConstants(random, code);
  int count = random.Between(1, 12);
  const int shape = random.Below(100);
  if (shape < 4) count = kCodeCount - 1;            // no empty instruction among 1..99
  if (shape >= 4 && shape < 7) count = kCodeCount;  // instruction 100 filled too
  for (int i = 0; i < count; ++i) FillInstruction(random, code, i);
  // Done after filling, so the later instructions stay in place behind the empty one; a code of
  // one instruction becomes empty.
  if (shape >= 7 && shape < 10) code.code[0] = Instruction{};  // empty start, filled rest
}

}  // namespace pixmuta::vm::test
