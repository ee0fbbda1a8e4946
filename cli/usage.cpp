/*
 * Writes the command-line help as one fixed text to whatever stream the caller passes. Nothing in
 * it is derived from option handling or from constants, so a changed option, default, file name or
 * exit status has to be changed here by hand as well; pixmuta.ini, for one, repeats
 * kFilterLibraryFile.
 */
#include "cli/usage.h"

namespace pixmuta::cli {

// Neither flushes the stream nor ends the program; both stay with the caller, as does the exit
// status. A failed write shows in the state of out, which is not looked at here.
void PrintUsage(std::ostream& out) {
  // Adjacent literals join into one string, so each line needs its own \n. Descriptions start
  // after 18 columns; an entry too long for that, such as --save-filter NAME, has its description
  // on the next line.
  out << "Usage:\n"
         "  pixmuta-cli [-r EXPR] [-g EXPR] [-b EXPR] [--filter NAME] [--select X1,Y1,X2,Y2]\n"
         "              [--quiet] INPUT OUTPUT\n"
         "  pixmuta-cli --histogram [--cumulative] [--select X1,Y1,X2,Y2] INPUT\n"
         "  pixmuta-cli --list-filters\n"
         "  pixmuta-cli --save-filter NAME [-r EXPR] [-g EXPR] [-b EXPR]\n"
         "  pixmuta-cli --eval EXPR [--eval EXPR ...] [--listing FILE]\n"
         "  pixmuta-cli --help\n"
         "\n"
         "  INPUT OUTPUT    filter the image INPUT (BMP, PPM or PGM) and write the result to\n"
         "                  OUTPUT as a 24-bit BMP. -r, -g and -b give the new red, green and\n"
         "                  blue value of each pixel (default r, g, b); --filter NAME takes\n"
         "                  the three from pixmuta.ini in the current directory, and -r, -g,\n"
         "                  -b given as well take their place. --select limits the filter to\n"
         "                  the rectangle between two corners. The progress is shown on\n"
         "                  standard error when it is a terminal, unless --quiet.\n"
         "  --histogram     print the peak and the medians of the image or the selection;\n"
         "                  --cumulative counts as the cumulative curves do.\n"
         "  --list-filters  print the names in pixmuta.ini, sorted.\n"
         "  --save-filter NAME\n"
         "                  add the filter NAME to pixmuta.ini.\n"
         "  --eval EXPR     compile and run an expression of the filter language and print\n"
         "                  its value (a number or a text) on one line. The expressions run\n"
         "                  in order in one process, so variables, macros, value stacks and\n"
         "                  the random state carry from one to the next. A failure prints\n"
         "                  its message on standard error and the next expression runs.\n"
         "  --listing FILE  write the code listing of the last expression compiled.\n"
         "  --help          show this text.\n"
         "\n"
         "Arguments are UTF-8; the language works in Shift-JIS.\n"
         "Exit status: 0 success, 1 a task failed with its message (an image that does not\n"
         "open or save, an expression, the filter library, the listing),\n"
         "2 bad arguments or text that does not convert.\n";
}

}  // namespace pixmuta::cli
