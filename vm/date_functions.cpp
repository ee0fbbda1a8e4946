// getdate, gettime and getwday, from the local clock read anew at every call.
#include "vm/date_functions.h"

#include <cstdio>

#include "vm/builtins.h"
#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/token_text.h"

namespace pixmuta::vm {
namespace {

// Three letters a day with no separators, so the name of day n starts at 3n.
constexpr char kWeekdays[] = "SunMonTueWedThuFriSat";

}  // namespace

// tm_year counts from 1900 and tm_mon from 0: 124 and 0 are written as 2024/01.
void FormatDate(const std::tm& time, char* text) {
  std::snprintf(text, kTextSize, "%04d/%02d/%02d", time.tm_year + 1900, time.tm_mon + 1,
                time.tm_mday);
}

void FormatTime(const std::tm& time, char* text) {
  std::snprintf(text, kTextSize, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
}

int FormatWeekday(int weekday, char* text, char* errorText) {
  // Refused before any offset is formed; the largest accepted day, 6, ends at offset 20, the last
  // letter.
  if (weekday < 0 || weekday > 6) return FailUnsupported(errorText);
  // Both offsets are inclusive: weekday 2 takes 6 to 8, "Tue".
  return CopyTokenText(kWeekdays, 3 * weekday, 3 * weekday + 2, text, errorText);
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The two calls take their arguments in opposite order; both fill the caller's struct instead of
  // a shared static one.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

// Date and time are separate clock readings, so a getdate and a gettime in one expression can fall
// on either side of midnight.
int Getdate(const Operation& op) {
  FormatDate(LocalNow(), op.text);
  return 1;
}

int Gettime(const Operation& op) {
  FormatTime(LocalNow(), op.text);
  return 1;
}

int Getwday(const Operation& op) {
  return FormatWeekday(LocalNow().tm_wday, op.text, op.errorText);
}

}  // namespace pixmuta::vm
