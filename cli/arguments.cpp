#include "cli/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>

#include "cli/command_options.h"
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

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// For each argument of the command line after the program's name, whether a * or ? stood
// in it outside quotes: the shell leaves wildcards to the program, and a quoted one is meant
// as it stands. The command line is split as CommandLineToArgvW splits it.
std::vector<bool> UnquotedWildcards(const wchar_t* line) {
  std::vector<bool> wild;
  // The program's name: up to the first blank, quotes only grouping.
  bool quoted = false;
  for (; *line != L'\0' && (quoted || !IsBlank(*line)); ++line) {
    if (*line == L'"') quoted = !quoted;
  }
  for (;;) {
    while (IsBlank(*line)) ++line;
    if (*line == L'\0') return wild;
    bool any = false;
    quoted = false;
    while (*line != L'\0' && (quoted || !IsBlank(*line))) {
      std::size_t backslashes = 0;
      while (*line == L'\\') {
        ++backslashes;
        ++line;
      }
      if (*line == L'"') {
        // An even run of backslashes before a quote leaves the quote a quote.
        if (backslashes % 2 == 0) {
          if (quoted && line[1] == L'"') {
            ++line;  // "" inside quotes is one literal quote
          } else {
            quoted = !quoted;
          }
        }
        ++line;
      } else if (backslashes == 0 && *line != L'\0') {
        if (!quoted && (*line == L'*' || *line == L'?')) any = true;
        ++line;
      }
    }
    wild.push_back(any);
  }
}

// Options whose next argument is their value (an expression, a name, a number, a folder),
// never a file pattern: what the option table says.
bool TakesValue(const std::wstring& option) {
  std::string ascii;
  for (wchar_t c : option) {
    if (c > 0x7F) return false;  // every option is ASCII
    ascii.push_back(static_cast<char>(c));
  }
  return TakesNextArgument(ascii);
}

// The names that the pattern matches, with the folder part as it was written, sorted; none
// when nothing matches. Folders are not matched: every argument a pattern stands for is an
// image file.
std::vector<std::wstring> Matches(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  const std::size_t cut = pattern.find_last_of(L"\\/:");
  const std::wstring folder = cut == std::wstring::npos ? L"" : pattern.substr(0, cut + 1);
  if (pattern.find_first_of(L"*?", folder.size()) == std::wstring::npos) return names;
  WIN32_FIND_DATAW found;
  HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    names.push_back(folder + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

}  // namespace

bool CommandLineArguments(int, char**, std::vector<std::string>& arguments) {
  const wchar_t* line = GetCommandLineW();
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(line, &count);
  if (wide == nullptr) return false;
  std::vector<std::wstring> expanded;
  const std::vector<bool> wild = UnquotedWildcards(line);
  // Should the two splits ever disagree, nothing is expanded.
  const bool expand = count > 0 && wild.size() == std::size_t(count - 1);
  bool valueNext = false;     // the argument before was an option whose value this is
  bool operandsOnly = false;  // after "--", every argument is a file
  for (int i = 1; i < count; ++i) {
    const std::wstring argument = wide[i];
    const bool value = valueNext;
    valueNext = false;
    if (!value && !operandsOnly) {
      operandsOnly = argument == L"--";
      valueNext = TakesValue(argument);
    }
    const bool file = !value && (operandsOnly || argument[0] != L'-');
    if (expand && wild[std::size_t(i - 1)] && file) {
      const std::vector<std::wstring> names = Matches(argument);
      if (!names.empty()) {
        expanded.insert(expanded.end(), names.begin(), names.end());
        continue;
      }
    }
    expanded.push_back(argument);  // a pattern that matches nothing stays as it was written
  }
  LocalFree(wide);
  arguments.clear();
  for (const std::wstring& argument : expanded) {
    std::string utf8;
    if (!WideToUtf8(argument.c_str(), utf8)) return false;
    arguments.push_back(utf8);
  }
  return true;
}

#else

bool CommandLineArguments(int argc, char** argv, std::vector<std::string>& arguments) {
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return true;
}

#endif

}  // namespace pixmuta::cli
