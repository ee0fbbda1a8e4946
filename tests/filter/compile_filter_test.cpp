/*
 * Checks how CompileFilter turns three channel texts into code: in order, stopping at the first
 * failure, and using at most 299 bytes of each text. CompileAlone gives the reference by running
 * the language compiler directly on a new machine, and SameCode compares the two results slot by
 * slot. MarkedCodes fills the channels beforehand, so a channel that was never written can be told
 * from one that was compiled.
 */
#include "filter/compile_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "filter/filter_machine.h"
#include "lang/compiler.h"

namespace pixmuta::filter {
namespace {

// Compares every slot, unused ones included, so both codes must have been reset or fully written
// before. A leftover value in an unused slot counts as a difference.
bool SameCode(const vm::ExecCode& a, const vm::ExecCode& b) {
  for (int i = 0; i < vm::kNumConstCount; ++i) {
    if (a.numConsts[i].used != b.numConsts[i].used) return false;
    if (a.numConsts[i].value != b.numConsts[i].value) return false;
  }
  for (int i = 0; i < vm::kStrConstCount; ++i) {
    if (a.strConsts[i].used != b.strConsts[i].used) return false;
    // Making one side a std::string compares the characters and not the addresses.
    if (std::string(a.strConsts[i].text) != b.strConsts[i].text) return false;
  }
  for (int i = 0; i < vm::kCodeCount; ++i) {
    const vm::Instruction& x = a.code[i];
    const vm::Instruction& y = b.code[i];
    if (x.code != y.code || x.result != y.result) return false;
    for (int k = 0; k < vm::kOperandCount; ++k) {
      if (x.operands[k] != y.operands[k]) return false;
    }
  }
  return true;
}

// The code text compiles to on a machine of its own, and the compiler's message if it fails.
struct Compiled {
  std::unique_ptr<vm::ExecCode> code = std::make_unique<vm::ExecCode>();
  std::string message;
};

// On failure message holds the compiler's text, and on success it stays empty, which is how
// callers tell the two apart.
Compiled CompileAlone(const std::string& text) {
  Compiled compiled;
  char errorText[vm::kErrorTextSize] = {};
  // Gives unused slots a known content, without which SameCode could not compare two compilations.
  lang::ResetExecCode(*compiled.code);
  // The temporary machine lives until the whole condition has been evaluated, so it outlasts the
  // compilation.
  if (!lang::CompileExpression(*NewFilterMachine(), text.c_str(), *compiled.code, errorText)) {
    compiled.message = errorText;
  }
  return compiled;
}

// Codes that hold a compiled marker in every channel, so an untouched channel shows.
std::unique_ptr<FilterCodes> MarkedCodes() {
  auto codes = std::make_unique<FilterCodes>();
  for (vm::ExecCode& code : *codes) code = *CompileAlone("\"marker\"+12345").code;
  return codes;
}

TEST(CompileFilter, TheFirstFailureNamesItsChannelAndLeavesTheChannelsAfterIt) {
  struct Case {
    const char* texts[kChannelCount];
    // Serves as an index into texts and, plus one, as the number in the message: a green failure
    // reads 式2.
    int failing;  // the channel that fails
  } cases[] = {
      {{"nosuchname", "g", "b"}, kRedChannel},
      {{"r", "nosuchname", "nosuchname"}, kGreenChannel},
      {{"r*2", "g+1", "(b"}, kBlueChannel},
      {{"r", "1+", "b"}, kGreenChannel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts[0]) + " / " + c.texts[1] + " / " + c.texts[2]);
    const std::string compilerMessage = CompileAlone(c.texts[c.failing]).message;
    // Makes sure that the chosen text really fails by itself, or the expected message would lack
    // its second half.
    ASSERT_FALSE(compilerMessage.empty());
    auto machine = NewFilterMachine();
    auto codes = MarkedCodes();
    const auto marker = CompileAlone("\"marker\"+12345");
    char message[kCompileMessageSize] = {};
    EXPECT_EQ(CompileFilter(*machine, {c.texts[0], c.texts[1], c.texts[2]}, *codes, message), 0);
    EXPECT_EQ(std::string(message), "式" + std::to_string(c.failing + 1) + "：" + compilerMessage);
    // Channels before the failure keep their newly compiled code, so a failed call still changes
    // part of codes.
    for (int channel = 0; channel < c.failing; ++channel) {
      EXPECT_TRUE(SameCode((*codes)[channel], *CompileAlone(c.texts[channel]).code)) << channel;
    }
    // Later channels still hold the marker, even where their own text is valid, as in the first
    // case.
    for (int channel = c.failing + 1; channel < kChannelCount; ++channel) {
      EXPECT_TRUE(SameCode((*codes)[channel], *marker.code)) << channel;
    }
  }
}

TEST(CompileFilter, NamesAMissingNameInTheSystemsWords) {
  auto machine = NewFilterMachine();
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  // Green and blue both fail, yet only green is reported. The words are spelled out here, whereas
  // the test above takes them from the compiler.
  EXPECT_EQ(CompileFilter(*machine, {"r", "nosuchname", "nosuchname"}, *codes, message), 0);
  EXPECT_STREQ(message, "式2：名前 nosuchname が存在しません");
}

TEST(CompileFilter, CompilesEveryChannelFromItsFirst299Bytes) {
  // The cut drops the final 9, so the text still compiles but to 57 and not 579. That makes the
  // cut visible in the code instead of as an error.
  const std::string longText = std::string(297, ' ') + "579";  // 300 bytes
  const std::string fitting = std::string(296, ' ') + "123";   // 299 bytes
  auto machine = NewFilterMachine();
  auto codes = MarkedCodes();
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(*machine, {"255-r", longText.c_str(), fitting.c_str()}, *codes, message),
            0)
      << message;
  EXPECT_TRUE(SameCode((*codes)[kRedChannel], *CompileAlone("255-r").code));
  EXPECT_TRUE(SameCode((*codes)[kGreenChannel], *CompileAlone(longText.substr(0, 299)).code));
  // Shows that the check above can fail: the uncut text gives different code.
  EXPECT_FALSE(SameCode((*codes)[kGreenChannel], *CompileAlone(longText).code));
  EXPECT_TRUE(SameCode((*codes)[kBlueChannel], *CompileAlone(fitting).code));
}

TEST(CompileFilter, TellsWhichChannelFailedAndWhereInItsText) {
  // Offsets count bytes from 0. In "r + nosuchname" the name starts at 4 and is 10 long; for the
  // unclosed "(g * 2" the place is the whole text, 0 and 6; for "b +" it is the operator at 2.
  struct Case {
    const char* texts[kChannelCount];
    CompileFailure expected;
  } cases[] = {
      {{"r", "g", "b"}, {-1, -1, 0}},
      {{"r + nosuchname", "g", "b"}, {kRedChannel, 4, 10}},
      {{"r", "(g * 2", "b +"}, {kGreenChannel, 0, 6}},
      {{"r", "g", "b +"}, {kBlueChannel, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts[0]) + " / " + c.texts[1] + " / " + c.texts[2]);
    auto machine = NewFilterMachine();
    auto codes = std::make_unique<FilterCodes>();
    char message[kCompileMessageSize] = {};
    char plainMessage[kCompileMessageSize] = {};
    // Starts from values no case expects, so a successful call must itself write -1, -1 and 0.
    CompileFailure failure{7, 7, 7};
    const int ok =
        CompileFilter(*machine, {c.texts[0], c.texts[1], c.texts[2]}, *codes, message, failure);
    EXPECT_EQ(ok, c.expected.channel < 0 ? 1 : 0);
    EXPECT_EQ(failure.channel, c.expected.channel);
    EXPECT_EQ(failure.offset, c.expected.offset);
    EXPECT_EQ(failure.length, c.expected.length);
    // the message is the one the call without a place writes
    EXPECT_EQ(CompileFilter(*machine, {c.texts[0], c.texts[1], c.texts[2]}, *codes, plainMessage),
              ok);
    EXPECT_STREQ(message, plainMessage);
  }
  // A place past the first 299 bytes is never named: the text is cut first.
  const std::string longText = std::string(298, ' ') + "+x";
  auto machine = NewFilterMachine();
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  CompileFailure failure;
  EXPECT_EQ(CompileFilter(*machine, {"r", "g", longText.c_str()}, *codes, message, failure), 0);
  EXPECT_EQ(failure.channel, kBlueChannel);
  // The + is byte 298, the last one kept, and the x after it is cut off. The operator is left
  // without an operand and is the place named.
  EXPECT_EQ(failure.offset, 298);
  EXPECT_EQ(failure.length, 1);
}

}  // namespace
}  // namespace pixmuta::filter
