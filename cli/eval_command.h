#pragma once
// pixmuta-cli --eval EXPR [--eval EXPR ...] [--listing FILE]

#include <ostream>
#include <string>
#include <vector>

namespace pixmuta::cli {

// Whether option is one of the eval form's, each of which takes the next argument as its
// value (--eval, --listing).
bool IsEvalOption(const std::string& option);

// Whether the arguments ask for the eval form.
bool IsEvalCommand(const std::vector<std::string>& arguments);

// Compiles and runs each expression in one machine, printing one line per expression
// (its value on out, or the message on err). Returns an ExitStatus.
int RunEvalCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace pixmuta::cli
