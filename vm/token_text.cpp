/*
 * Cuts an inclusive range out of a text, refusing an overlong one before buffer is touched.
 */
#include "vm/token_text.h"

#include "vm/error_text.h"
#include "vm/exec_code.h"

namespace pixmuta::vm {

int CopyTokenText(const char* text, int first, int last, char* buffer, char* errorText) {
  int length = 0;
  // Counting to the end stops at kMaxText + 1, just enough to fail the check below.
  if (last < 0) {
    while (length <= kMaxText && text[first + length] != '\0') ++length;
  } else if (last >= first) {
    length = last - first + 1;
  }
  if (length > kMaxText) {
    SetError(errorText, "トークンが長すぎです");
    return 0;
  }
  int i = 0;
  for (; i < length && text[first + i] != '\0'; ++i) buffer[i] = text[first + i];
  buffer[i] = '\0';
  return 1;
}

}  // namespace pixmuta::vm
