#pragma once
// From the bytes of a Shift-JIS text, as the compiler counts its places, to the characters
// of an edit control, which counts UTF-16 units: every Shift-JIS character is one unit.

#include <cstddef>

namespace pixmuta::ui {

struct CharacterSpan {
  int first = 0;  // the index of the first character
  int end = 0;    // one past the last
};

// The characters that bytes offset .. offset+length-1 of text belong to; both ends kept
// inside the text, a byte inside a two-byte character counting as that character.
CharacterSpan CharactersOfBytes(const char* text, int offset, int length);

}  // namespace pixmuta::ui
