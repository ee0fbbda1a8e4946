#pragma once
// The program's arguments as UTF-8 texts, without the program name.

#include <string>
#include <vector>

namespace pixmuta::cli {

// On Windows the arguments are taken from the wide command line (argv is ignored), and a
// file pattern with * or ? outside quotes is replaced by the names of the files it matches,
// sorted (one that matches none stays as written; option values such as expressions are
// never expanded); false when they cannot be read.
bool CommandLineArguments(int argc, char** argv, std::vector<std::string>& arguments);

}  // namespace pixmuta::cli
