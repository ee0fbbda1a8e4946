#pragma once
// Text at the edges of pixmuta-cli: UTF-8 outside, Shift-JIS (code page 932) inside.

#include <string>

namespace pixmuta::cli {

// Whole-text conversions. false when some byte or character has no exact counterpart
// (checked by converting back), so nothing is ever silently replaced.
bool Utf8ToShiftJis(const std::string& utf8, std::string& shiftJis);
bool ShiftJisToUtf8(const std::string& shiftJis, std::string& utf8);

// For messages: converts every character that converts and shows any other byte as \xNN.
std::string ShiftJisToUtf8Lenient(const std::string& shiftJis);

// Whether the byte starts a double-byte Shift-JIS character.
bool IsShiftJisLeadByte(unsigned char c);

// Shift-JIS text with its single-byte capitals A-Z made small; the second byte of a
// double-byte character may look like a letter and is left as it is.
std::string FoldAsciiCase(const std::string& shiftJis);

// A text's bytes as \xNN escapes, for reporting text that does not convert.
std::string EscapeBytes(const std::string& bytes);

}  // namespace pixmuta::cli
