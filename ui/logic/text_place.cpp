#include "ui/logic/text_place.h"

#include <cstring>

namespace pixmuta::ui {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The index of the character byte `at` belongs to (the count of characters when at is the
// text's length or beyond).
int CharacterAt(const char* text, int size, int at) {
  int characters = 0;
  int i = 0;
  while (i < size) {
    const int width = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < size ? 2 : 1;
    if (at < i + width) return characters;
    i += width;
    ++characters;
  }
  return characters;
}

}  // namespace

CharacterSpan CharactersOfBytes(const char* text, int offset, int length) {
  const int size = static_cast<int>(std::strlen(text));
  if (offset < 0) offset = 0;
  if (offset > size) offset = size;
  if (length < 0) length = 0;
  if (length > size - offset) length = size - offset;
  CharacterSpan span;
  span.first = CharacterAt(text, size, offset);
  span.end = length == 0 ? span.first : CharacterAt(text, size, offset + length - 1) + 1;
  return span;
}

}  // namespace pixmuta::ui
