#include "filter/cpu_quota.h"

#include <cstdint>
#include <limits>
#include <sstream>

namespace pixmuta::filter {
namespace {

// A decimal number with an optional sign, nothing after it but white space.
std::optional<std::int64_t> WholeNumber(std::istringstream& in) {
  std::int64_t value = 0;
  if (!(in >> value)) return std::nullopt;
  return value;
}

bool OnlySpaceLeft(std::istringstream& in) {
  in >> std::ws;
  return in.eof();
}

std::optional<int> CpusOf(std::int64_t quota, std::int64_t period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  const std::int64_t cpus = quota / period + (quota % period != 0 ? 1 : 0);
  return cpus > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                : static_cast<int>(cpus);
}

}  // namespace

std::optional<int> CpuLimitFromCpuMax(const std::string& text) {
  std::istringstream in(text);
  std::string quota;
  if (!(in >> quota) || quota == "max") return std::nullopt;
  std::istringstream quotaIn(quota);
  const std::optional<std::int64_t> quotaValue = WholeNumber(quotaIn);
  if (!quotaValue || !OnlySpaceLeft(quotaIn)) return std::nullopt;
  const std::optional<std::int64_t> period = WholeNumber(in);
  if (!period || !OnlySpaceLeft(in)) return std::nullopt;
  return CpusOf(*quotaValue, *period);
}

std::optional<int> CpuLimitFromCfs(const std::string& quota, const std::string& period) {
  std::istringstream quotaIn(quota);
  std::istringstream periodIn(period);
  const std::optional<std::int64_t> quotaValue = WholeNumber(quotaIn);
  const std::optional<std::int64_t> periodValue = WholeNumber(periodIn);
  if (!quotaValue || !periodValue || !OnlySpaceLeft(quotaIn) || !OnlySpaceLeft(periodIn)) {
    return std::nullopt;
  }
  return CpusOf(*quotaValue, *periodValue);
}

}  // namespace pixmuta::filter
