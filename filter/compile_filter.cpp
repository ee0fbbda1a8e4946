#include "filter/compile_filter.h"

#include <cstdio>
#include <cstring>

#include "lang/compiler.h"

namespace pixmuta::filter {

void CutExpression(const char* text, char* buffer) {
  std::size_t length = std::strlen(text);
  if (length > kExpressionSize - 1) length = kExpressionSize - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

int CompileFilter(vm::Machine& machine, const std::array<const char*, kChannelCount>& texts,
                  FilterCodes& codes, char* message) {
  char errorText[vm::kErrorTextSize];
  char cut[kExpressionSize];
  for (int c = kRedChannel; c <= kBlueChannel; ++c) {
    lang::ResetExecCode(codes[c]);
    CutExpression(texts[c], cut);
    if (!lang::CompileExpression(machine, cut, codes[c], errorText)) {
      std::snprintf(message, kCompileMessageSize, "式%d：%s", c + 1, errorText);
      return 0;
    }
  }
  return 1;
}

}  // namespace pixmuta::filter
