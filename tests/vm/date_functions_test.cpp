#include "vm/date_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

// Takes the calendar year and a month from 1, where std::tm counts years from 1900 and months from
// 0: 1998 and 3 are stored as 98 and 2. The weekday is stored as given, not worked out from the
// date.
std::tm MakeTime(int year, int month, int day, int hour, int minute, int second, int weekday) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  time.tm_wday = weekday;
  return time;
}

TEST(DateFormat, DateTimeAndWeekdayTexts) {
  char text[kTextSize];
  FormatDate(MakeTime(1998, 3, 1, 9, 5, 0, 0), text);
  EXPECT_STREQ(text, "1998/03/01");
  FormatTime(MakeTime(1998, 3, 1, 9, 5, 0, 0), text);
  EXPECT_STREQ(text, "09:05:00");
  FormatTime(MakeTime(2026, 12, 31, 23, 59, 58, 4), text);
  EXPECT_STREQ(text, "23:59:58");

  // In the order of tm_wday, where 0 is Sunday.
  const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char errorText[kErrorTextSize];
  for (int w = 0; w < 7; ++w) {
    ASSERT_TRUE(FormatWeekday(w, text, errorText));
    EXPECT_STREQ(text, names[w]);
  }
  // 7 is the first number past Saturday and must be refused.
  EXPECT_FALSE(FormatWeekday(7, text, errorText));
}

class DateFunctionsTest : public test::MachineTest {};

// The clock may tick between the call and the check; retry once across a second boundary.
TEST_F(DateFunctionsTest, FunctionsReadTheLocalClock) {
  struct Case {
    std::uint16_t code;
    void (*format)(const std::tm&, char*);
  } cases[] = {{kGetdateCode, FormatDate}, {kGettimeCode, FormatTime}, {kGetwdayCode, nullptr}};
  for (const Case& c : cases) {
    bool matched = false;
    for (int attempt = 0; attempt < 2 && !matched; ++attempt) {
      ASSERT_TRUE(Execute(c.code, std::vector<test::Arg>{test::None()}, test::Ws(1)));
      char expected[kTextSize];
      const std::tm now = LocalNow();
      if (c.format != nullptr) {
        c.format(now, expected);
      } else {
        ASSERT_TRUE(FormatWeekday(now.tm_wday, expected, errorText)) << errorText;
      }
      matched = std::strcmp(machine->ws[1], expected) == 0;
    }
    EXPECT_TRUE(matched) << "code " << c.code << ": " << machine->ws[1];
  }
}

}  // namespace
}  // namespace pixmuta::vm
