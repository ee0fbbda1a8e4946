#pragma once
// The exit statuses of pixmuta-cli.

namespace pixmuta::cli {

enum ExitStatus : int {
  kExitSuccess = 0,
  kExitFailed = 1,    // an expression, a run or an output file failed
  kExitBadInput = 2,  // bad arguments, or text that does not convert
};

}  // namespace pixmuta::cli
