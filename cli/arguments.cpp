#include "cli/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace pixmuta::cli {

#ifdef _WIN32

namespace {

bool WideToUtf8(const wchar_t* wide, std::string& utf8) {
  utf8.clear();
  if (wide[0] == L'\0') return true;
  const int length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  utf8.resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, utf8.data(), length, nullptr,
                          nullptr) != length) {
    return false;
  }
  utf8.resize(static_cast<std::size_t>(length) - 1);  // the terminator
  return true;
}

}  // namespace

bool CommandLineArguments(int, char**, std::vector<std::string>& arguments) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return false;
  bool ok = true;
  arguments.clear();
  for (int i = 1; i < count && ok; ++i) {
    std::string argument;
    ok = WideToUtf8(wide[i], argument);
    arguments.push_back(argument);
  }
  LocalFree(wide);
  return ok;
}

#else

bool CommandLineArguments(int argc, char** argv, std::vector<std::string>& arguments) {
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return true;
}

#endif

}  // namespace pixmuta::cli
