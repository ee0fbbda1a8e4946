/*
 * Checks the copying of a stretch of text by running one table of cases through CopyTokenText.
 * Both ends are inclusive, and -1 as the last index means up to the end of the text. The length
 * limit applies to the stretch and not to the whole text: 201 bytes are refused from index 0 but
 * accepted from index 1, which leaves 200.
 */
#include "vm/token_text.h"

#include <gtest/gtest.h>

#include <string>

#include "vm/error_text.h"
#include "vm/exec_code.h"

namespace pixmuta::vm {
namespace {

TEST(CopyTokenText, CopiesAStretchOfAtMost200Bytes) {
  const std::string text200(200, 'a');
  const std::string text201(201, 'a');
  struct Case {
    const char* text;
    int first;
    int last;
    int ok;
    std::string copied;
  } cases[] = {
      {"abcdef", 1, 3, 1, "bcd"},
      {"abcdef", 3, 3, 1, "d"},
      {"abcdef", 3, 2, 1, ""},
      {"abcdef", 2, -1, 1, "cdef"},
      {text200.c_str(), 0, 199, 1, text200},
      {text200.c_str(), 0, -1, 1, text200},
      {text201.c_str(), 0, 200, 0, ""},
      {text201.c_str(), 0, -1, 0, ""},
      {text201.c_str(), 1, -1, 1, text200},
  };
  for (const Case& c : cases) {
    char buffer[kTextSize] = {};
    char errorText[kErrorTextSize] = {};
    EXPECT_EQ(CopyTokenText(c.text, c.first, c.last, buffer, errorText), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(buffer), c.copied);
    } else {
      EXPECT_STREQ(errorText, "トークンが長すぎです");
    }
  }
}

}  // namespace
}  // namespace pixmuta::vm
