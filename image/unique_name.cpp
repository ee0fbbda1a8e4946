#include "image/unique_name.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>

namespace pixmuta::image {

std::string UniqueNamePart() {
  // The process's random start, drawn once; the counter makes every call in the process
  // different from the others.
  static const std::uint64_t start = [] {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
  }();
  static std::atomic<std::uint64_t> counter{0};
  // Scrambled (splitmix64) so that names of one process do not run in sequence into the
  // names of another.
  std::uint64_t value = start + 0x9E3779B97F4A7C15ull * ++counter;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  value ^= value >> 31;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace pixmuta::image
