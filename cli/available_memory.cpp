#include "cli/available_memory.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace pixmuta::cli {
namespace {

constexpr std::uint64_t kLargestSize = std::uint64_t(1) << 50;

#ifndef _WIN32
// "MemAvailable:  21866052 kB" of /proc/meminfo.
std::optional<std::uint64_t> MemAvailable() {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return std::nullopt;
  std::optional<std::uint64_t> bytes;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
      bytes = std::uint64_t(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(file);
  return bytes;
}
#endif

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
#ifdef _WIN32
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return std::uint64_t(status.ullAvailPhys);
#else
  if (const std::optional<std::uint64_t> available = MemAvailable()) return available;
#ifdef _SC_AVPHYS_PAGES
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) return std::uint64_t(pages) * std::uint64_t(pageSize);
#endif
  return std::nullopt;
#endif
}

std::uint64_t DefaultBatchBudget() {
  const std::optional<std::uint64_t> available = AvailableMemory();
  return available ? *available / 4 * 3 : UINT64_MAX;
}

std::optional<std::uint64_t> ParseMemorySize(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::uint64_t number = 0;
  const std::from_chars_result read = std::from_chars(begin, end, number);
  if (read.ec != std::errc() || read.ptr == begin) return std::nullopt;
  std::uint64_t unit = 1;
  if (read.ptr != end) {
    if (read.ptr + 1 != end) return std::nullopt;
    switch (*read.ptr) {
      case 'K':
      case 'k': unit = std::uint64_t(1) << 10; break;
      case 'M':
      case 'm': unit = std::uint64_t(1) << 20; break;
      case 'G':
      case 'g': unit = std::uint64_t(1) << 30; break;
      default: return std::nullopt;
    }
  }
  if (number == 0 || number > kLargestSize / unit) return std::nullopt;
  return number * unit;
}

}  // namespace pixmuta::cli
