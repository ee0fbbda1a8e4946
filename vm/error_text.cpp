#include "vm/error_text.h"

#include <cstdarg>
#include <cstdio>

namespace pixmuta::vm {

void SetError(char* errorText, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(errorText, kErrorTextSize, format, args);
  va_end(args);
}

}  // namespace pixmuta::vm
