#pragma once
// pixmuta-cli --eval EXPR [--eval EXPR ...] [--listing FILE]

#include <ostream>

#include "cli/command_options.h"

namespace pixmuta::cli {

// Whether the command line asks for the eval form: --eval or --listing is among its options.
bool IsEvalCommand(const CommandLine& line);

// Compiles and runs each expression in one machine, printing one line per expression
// (its value on out, or the message on err). Returns an ExitStatus.
int RunEvalCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace pixmuta::cli
