#include "vm/error_text.h"

#include <cstdarg>
#include <cstdio>

namespace pixmuta::vm {

void SetError(char* errorText, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // A longer message is cut to fit, terminator included.
  std::vsnprintf(errorText, kErrorTextSize, format, args);
  va_end(args);
}

int FailUnsupported(char* errorText) {
  SetError(errorText, "サポートしていない命令が含まれています");
  return 0;
}

int FailNoCodeEnd(char* errorText) {
  SetError(errorText, "実行コードの終端が見つかりません");
  return 0;
}

int FailStopped(char* errorText) {
  SetError(errorText, "実行を中止しました");
  return 0;
}

}  // namespace pixmuta::vm
