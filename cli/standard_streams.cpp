#include "cli/standard_streams.h"

#include <cstdio>

#include "image/image_buffer.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace pixmuta::cli {

bool ReadStandardInput(std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  bytes.clear();
  std::uint8_t buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    if (n > image::kMaxImageBytes - bytes.size()) return false;
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (n < sizeof buffer) return std::ferror(stdin) == 0;
  }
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
