/*
 * Turns the three channel texts into executable codes, one after the other, stopping at the first
 * that does not compile. Each text goes through a fixed-size cut copy, so a reported offset counts
 * bytes from the start of the caller's text too.
 */
#include "filter/compile_filter.h"

#include <cstdio>
#include <cstring>

#include "lang/compiler.h"

namespace pixmuta::filter {

// The limit counts bytes, not characters: a 310-byte text gives 299 bytes and the NUL at
// buffer[299].
void CutExpression(const char* text, char* buffer) {
  std::size_t length = std::strlen(text);
  if (length > kExpressionSize - 1) length = kExpressionSize - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

int CompileFilter(vm::Machine& machine, const std::array<const char*, kChannelCount>& texts,
                  FilterCodes& codes, char* message) {
  CompileFailure failure;
  return CompileFilter(machine, texts, codes, message, failure);
}

int CompileFilter(vm::Machine& machine, const std::array<const char*, kChannelCount>& texts,
                  FilterCodes& codes, char* message, CompileFailure& failure) {
  char errorText[vm::kErrorTextSize];
  char cut[kExpressionSize];
  // Cleared first, so a success leaves channel and offset at -1 whatever the caller passed in.
  failure = {};
  for (int c = kRedChannel; c <= kBlueChannel; ++c) {
    lang::ResetExecCode(codes[c]);
    CutExpression(texts[c], cut);
    lang::ErrorPlace place;
    if (!lang::CompileExpression(machine, cut, codes[c], errorText, place)) {
      // Channels count from 0 but the message from 1: a failure in blue, c = 2, begins "式3：".
      std::snprintf(message, kCompileMessageSize, "式%d：%s", c + 1, errorText);
      failure = {c, place.offset, place.length};
      return 0;
    }
  }
  return 1;
}

}  // namespace pixmuta::filter
