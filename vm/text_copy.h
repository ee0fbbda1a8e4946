#pragma once
// Copying a string value into a text field of kTextSize bytes.

#include <cstring>

#include "vm/exec_code.h"

namespace pixmuta::vm {

// Copies at most kMaxText bytes of source and a NUL; source may be destination itself.
inline void CopyText(char* destination, const char* source) {
  const std::size_t length = strnlen(source, kMaxText);
  std::memmove(destination, source, length);
  destination[length] = '\0';
}

}  // namespace pixmuta::vm
