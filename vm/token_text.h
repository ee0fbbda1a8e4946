#pragma once
// Copying a stretch of a text into a buffer of a token's or a string value's size.

namespace pixmuta::vm {

// Copies text[first..last] (to the end when last < 0) into buffer (kTextSize bytes);
// 0 with "トークンが長すぎです" beyond 200 characters.
[[nodiscard]] int CopyTokenText(const char* text, int first, int last, char* buffer,
                                char* errorText);

}  // namespace pixmuta::vm
