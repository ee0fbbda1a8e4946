#pragma once
// How pixmuta-cli tells the pixels of a run whose channels failed.

#include <string>

#include "filter/run_failures.h"

namespace pixmuta::cli {

// "3 pixels failed; the first, at x 0, y 2, in green: MESSAGE" (UTF-8).
std::string FailedPixelsText(const filter::RunFailure& failed);

}  // namespace pixmuta::cli
