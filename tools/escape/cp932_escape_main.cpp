// cp932-escape IN OUT: writes IN to OUT with the narrow literals escaped to their CP932 bytes.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/escape/cp932_escape.h"

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, 1 a failure to read, convert or write.
  if (argc != 3) {
    std::cerr << "usage: cp932-escape IN OUT\n";
    return 2;
  }
  // Binary mode on both streams keeps line endings as they are.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cp932-escape: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string escaped, error;
  // Conversion finishes before OUT is opened, so a failed one leaves an existing file untouched.
  if (!pixmuta::tools::EscapeNarrowLiterals(source, escaped, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << escaped;
  // Closing flushes the buffer, so a late write error shows in the test below.
  out.close();
  if (!out) {
    std::cerr << "cp932-escape: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
