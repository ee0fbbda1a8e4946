#include "filter/number_text.h"

#include <charconv>
#include <cmath>

namespace pixmuta::filter {

std::string NumberText(double value) {
  if (std::isnan(value)) return "nan";
  char buffer[64];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

}  // namespace pixmuta::filter
