#pragma once
// Texts between the terminal (UTF-8) and the image commands (Shift-JIS).

#include <filesystem>
#include <ostream>
#include <string>

namespace pixmuta::cli {

// A path given on the command line as UTF-8.
std::filesystem::path PathArgument(const std::string& utf8);

// Converts an argument to Shift-JIS; false, with the problem reported on err, when it does
// not convert. what names the argument in the message.
bool ShiftJisArgument(const std::string& utf8, const std::string& what, std::string& shiftJis,
                      std::ostream& err);

// One of the system's messages (Shift-JIS) as a line on err.
void PrintSystemMessage(std::ostream& err, const char* message);

}  // namespace pixmuta::cli
