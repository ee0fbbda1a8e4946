#include "cli/text_encoding.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace pixmuta::cli {
namespace {

#ifdef _WIN32

constexpr UINT kShiftJisPage = 932;

bool ToWide(UINT page, const std::string& in, std::wstring& out) {
  out.clear();
  // Settled here because MultiByteToWideChar fails on a length of 0, though an empty text is
  // valid.
  if (in.empty()) return true;
  const int size = static_cast<int>(in.size());
  // The first call only measures, the second fills. The flag makes malformed input fail instead of
  // being replaced or dropped.
  const int length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, in.data(), size, nullptr, 0);
  if (length <= 0) return false;
  out.resize(static_cast<std::size_t>(length));
  return MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, in.data(), size, out.data(), length) ==
         length;
}

bool FromWide(UINT page, const std::wstring& in, std::string& out) {
  out.clear();
  if (in.empty()) return true;
  const int size = static_cast<int>(in.size());
  // UTF-8 allows neither the flags nor the default-character report.
  const DWORD flags = page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  // For page 932 the flag turns a character that has only a look-alike into the default character,
  // and usedDefault reports that, so the conversion fails instead of quietly altering the text.
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultPtr = page == CP_UTF8 ? nullptr : &usedDefault;
  const int length =
      WideCharToMultiByte(page, flags, in.data(), size, nullptr, 0, nullptr, usedDefaultPtr);
  if (length <= 0 || usedDefault) return false;
  out.resize(static_cast<std::size_t>(length));
  return WideCharToMultiByte(page, flags, in.data(), size, out.data(), length, nullptr,
                             usedDefaultPtr) == length &&
         !usedDefault;
}

bool Convert(UINT toPage, UINT fromPage, const std::string& in, std::string& out) {
  std::wstring wide;
  return ToWide(fromPage, in, wide) && FromWide(toPage, wide, out);
}

bool ConvertUtf8ToShiftJis(const std::string& in, std::string& out) {
  return Convert(kShiftJisPage, CP_UTF8, in, out);
}
bool ConvertShiftJisToUtf8(const std::string& in, std::string& out) {
  return Convert(CP_UTF8, kShiftJisPage, in, out);
}

#else

// Succeeds only for a complete, reversible conversion; out stays empty on failure.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
  out.clear();
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // Sized for a single iconv call: a one-byte half-width katakana grows to three bytes in UTF-8,
  // and 10 input bytes get 48. The extra 8 keep the buffer from being empty for an empty text.
  std::string buffer(in.size() * 4 + 8, '\0');
  char* input = const_cast<char*>(in.data());
  std::size_t inputLeft = in.size();
  char* output = buffer.data();
  std::size_t outputLeft = buffer.size();
  const std::size_t converted = iconv(converter, &input, &inputLeft, &output, &outputLeft);
  // iconv returns the number of irreversible conversions, or -1 cast to size_t on an error, so
  // only 0 passes. The second call, without input, flushes any pending shift state.
  const bool ok = converted == 0 && inputLeft == 0 &&
                  iconv(converter, nullptr, nullptr, &output, &outputLeft) == 0;
  iconv_close(converter);
  if (!ok) return false;
  buffer.resize(buffer.size() - outputLeft);
  out = buffer;
  return true;
}

bool ConvertUtf8ToShiftJis(const std::string& in, std::string& out) {
  return Convert("CP932", "UTF-8", in, out);
}
bool ConvertShiftJisToUtf8(const std::string& in, std::string& out) {
  return Convert("UTF-8", "CP932", in, out);
}

#endif

}  // namespace

// The gap between the ranges holds the half-width katakana, 0xA1 to 0xDF, which are single bytes.
bool IsShiftJisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

std::string FoldAsciiCase(const std::string& shiftJis) {
  std::string folded = shiftJis;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(folded[i]);
    if (IsShiftJisLeadByte(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

bool Utf8ToShiftJis(const std::string& utf8, std::string& shiftJis) {
  std::string back;
  return ConvertUtf8ToShiftJis(utf8, shiftJis) && ConvertShiftJisToUtf8(shiftJis, back) &&
         back == utf8;
}

bool ShiftJisToUtf8(const std::string& shiftJis, std::string& utf8) {
  std::string back;
  // Page 932 holds some characters under two codes, and only one of them comes back, so a text
  // with the other is refused although it decodes.
  return ConvertShiftJisToUtf8(shiftJis, utf8) && ConvertUtf8ToShiftJis(utf8, back) &&
         back == shiftJis;
}

std::string ShiftJisToUtf8Lenient(const std::string& shiftJis) {
  std::string utf8;
  if (ShiftJisToUtf8(shiftJis, utf8)) return utf8;
  std::string result;
  std::size_t i = 0;
  while (i < shiftJis.size()) {
    // A lead byte at the very end has no partner and is tried alone.
    const bool pair =
        IsShiftJisLeadByte(static_cast<unsigned char>(shiftJis[i])) && i + 1 < shiftJis.size();
    const std::string unit = shiftJis.substr(i, pair ? 2 : 1);
    std::string converted;
    if (ShiftJisToUtf8(unit, converted)) {
      result += converted;
      i += unit.size();
    } else {
      // Only the first byte of a failed pair is escaped, so the second gets its own try: 0x81 0x20
      // becomes \x81 and a space.
      result += EscapeBytes(shiftJis.substr(i, 1));
      i += 1;
    }
  }
  return result;
}

std::string EscapeBytes(const std::string& bytes) {
  std::string result;
  for (unsigned char c : bytes) {
    // Room for the backslash, the x, two digits and the terminator. c is unsigned, since a
    // negative char would print as eight digits and be cut off.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    result += escape;
  }
  return result;
}

}  // namespace pixmuta::cli
