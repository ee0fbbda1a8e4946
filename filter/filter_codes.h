#pragma once
// The three compiled expressions of a filter, red, green and blue in this order.

#include <array>

#include "vm/exec_code.h"

namespace pixmuta::filter {

enum Channel : int { kRedChannel = 0, kGreenChannel = 1, kBlueChannel = 2 };
constexpr int kChannelCount = 3;

using FilterCodes = std::array<vm::ExecCode, kChannelCount>;

}  // namespace pixmuta::filter
