/*
 * Builds the result of a string '+' or '-' directly in the caller's buffer. StringArith hands
 * Concatenate and Remove its own copies, because both write result while still reading their
 * operands.
 */
#include "vm/string_arith.h"

#include <cstring>

#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/text_copy.h"

namespace pixmuta::vm {
namespace {

bool Concatenate(const char* left, const char* right, char* result, char* errorText) {
  const std::size_t leftLength = std::strlen(left);
  const std::size_t rightLength = std::strlen(right);
  // Tested before any write: 150 and 50 bytes fit, 150 and 51 fail.
  if (leftLength + rightLength > kMaxText) {
    SetError(errorText, "文字列オーバーフロー");
    return false;
  }
  std::memcpy(result, left, leftLength);
  std::memcpy(result + leftLength, right, rightLength + 1);
  return true;
}

void Remove(const char* left, const char* right, char* result) {
  std::strcpy(result, left);
  const std::size_t rightLength = std::strlen(right);
  // strstr finds an empty string at once, so the loop would never finish.
  if (rightLength == 0) return;
  // Each removal shortens the text, so the loop ends.
  while (char* found = std::strstr(result, right)) {
    // The ranges overlap, hence memmove; the extra byte is the terminator. Removing "ab" from
    // "aabb" gives "ab", then "".
    std::memmove(found, found + rightLength, std::strlen(found + rightLength) + 1);
  }
}

}  // namespace

bool StringArith(char operation, const char* left, const char* right, char* result,
                 char* errorText) {
  char leftCopy[kTextSize];
  char rightCopy[kTextSize];
  CopyText(leftCopy, left);
  CopyText(rightCopy, right);
  switch (operation) {
    case '+': return Concatenate(leftCopy, rightCopy, result, errorText);
    case '-': Remove(leftCopy, rightCopy, result); return true;
    default: return FailUnsupported(errorText);
  }
}

}  // namespace pixmuta::vm
