#pragma once
// Compiling a filter's three expressions before a run, as the filter dialog's Run and
// pixmuta-cli both do.

#include <array>
#include <cstddef>

#include "filter/filter_codes.h"
#include "vm/error_text.h"
#include "vm/machine.h"

namespace pixmuta::filter {

constexpr int kExpressionSize = 300;  // 299 bytes of text and the terminator
using ExpressionBuffers = std::array<char[kExpressionSize], kChannelCount>;

// "式%d：%s" with the channel number and the compiler's message.
constexpr std::size_t kCompileMessageSize = vm::kErrorTextSize + 16;

// Copies text into buffer, cut to its first 299 bytes.
void CutExpression(const char* text, char* buffer);

// For red, green and blue in turn: resets the channel's code and compiles its text, cut to
// its first 299 bytes. The first failure writes "式%d：%s" (1 red, 2 green, 3 blue) into
// message (kCompileMessageSize bytes) and returns 0; the channels after it are left untouched.
// Nonzero when all three compiled.
int CompileFilter(vm::Machine& machine, const std::array<const char*, kChannelCount>& texts,
                  FilterCodes& codes, char* message);

// Which expression failed to compile and where in its text: the byte offset of the part
// the message names and its length (0 where it names a point). channel is -1 and offset -1
// after a success.
struct CompileFailure {
  int channel = -1;
  int offset = -1;
  int length = 0;
};

// The same, and on failure where it stopped.
int CompileFilter(vm::Machine& machine, const std::array<const char*, kChannelCount>& texts,
                  FilterCodes& codes, char* message, CompileFailure& failure);

}  // namespace pixmuta::filter
