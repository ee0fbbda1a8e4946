#include "cli/usage.h"

namespace pixmuta::cli {

void PrintUsage(std::ostream& out) {
  out << "Usage:\n"
         "  pixmuta-cli --eval EXPR [--eval EXPR ...] [--listing FILE]\n"
         "  pixmuta-cli --help\n"
         "\n"
         "  --eval EXPR     compile and run an expression of the filter language and print\n"
         "                  its value (a number or a text) on one line. The expressions run\n"
         "                  in order in one process, so variables, macros, value stacks and\n"
         "                  the random state carry from one to the next. A failure prints\n"
         "                  its message on standard error and the next expression runs.\n"
         "  --listing FILE  write the code listing of the last expression compiled.\n"
         "  --help          show this text.\n"
         "\n"
         "Arguments are UTF-8; the language works in Shift-JIS.\n"
         "Exit status: 0 success, 1 an expression or the listing failed,\n"
         "2 bad arguments or text that does not convert.\n";
}

}  // namespace pixmuta::cli
