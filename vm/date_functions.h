#pragma once
// The texts of getdate, gettime and getwday for a given local time.

#include <ctime>

namespace pixmuta::vm {

// "YYYY/MM/DD" and "HH:MM:SS" into text (at least 201 bytes).
void FormatDate(const std::tm& time, char* text);
void FormatTime(const std::tm& time, char* text);
// The three letters of weekday 0 (Sunday) to 6 (Saturday) into text (at least 201 bytes);
// 0 with a message for any other weekday.
[[nodiscard]] int FormatWeekday(int weekday, char* text, char* errorText);
// The computer's current local date and time.
std::tm LocalNow();

}  // namespace pixmuta::vm
