#pragma once
// Why an image could not be read, filtered or encoded: one line of UTF-8, and whose words
// it is in. The prefix, and in a batch the file's name, are added where it is printed.

#include <string>

namespace pixmuta::cli {

struct FailureText {
  std::string text;
  // true for pixmuta-cli's own words, printed after "pixmuta-cli: "; false for one of the
  // system's messages, printed as it stands.
  bool ownWords = false;
};

}  // namespace pixmuta::cli
