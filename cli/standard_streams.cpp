#include "cli/standard_streams.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pixmuta::cli {
namespace {

// On Windows a console, not merely a character device: _isatty says yes to NUL too, which
// gives nothing and takes anything, as a file or a pipe does.
bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

}  // namespace

bool StandardOutputIsTerminal() { return IsTerminal(stdout); }

bool StandardInputIsTerminal() { return IsTerminal(stdin); }

StandardInputReader::StandardInputReader() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
}

bool StandardInputReader::ReadUpTo(std::vector<std::uint8_t>& bytes, std::size_t total) {
  std::uint8_t buffer[65536];
  while (bytes.size() < total) {
    const std::size_t wanted =
        total - bytes.size() < sizeof buffer ? total - bytes.size() : sizeof buffer;
    const std::size_t n = std::fread(buffer, 1, wanted, stdin);
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (n < wanted) return std::ferror(stdin) == 0;
  }
  return true;
}

bool WriteStandardOutput(const std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    return false;
  }
  return std::fflush(stdout) == 0;
}

}  // namespace pixmuta::cli
