#pragma once
// Rewrites C++ source text so that a compiler whose execution character set is UTF-8 gives
// every narrow string and character literal the bytes GCC gives it with -fexec-charset=CP932:
// each run of non-ASCII characters inside such a literal becomes octal escapes of its CP932
// bytes. Everything else (comments, wide, u8, u and U literals, code) is left byte for byte.

#include <string>

namespace pixmuta::tools {

// false, with a message naming the line, when a literal holds a character CP932 lacks, a
// narrow raw string holds non-ASCII text (escapes mean nothing there), or a literal or
// comment is not closed.
bool EscapeNarrowLiterals(const std::string& source, std::string& escaped, std::string& error);

}  // namespace pixmuta::tools
