#pragma once
// The system's reason for an error in pixmuta-cli's words: lower case, as the reasons it
// adds after the system's messages are.

#include <string>
#include <system_error>

namespace pixmuta::cli {

// "no space left on device" for ENOSPC, "permission denied" for EACCES, EPERM and EROFS,
// otherwise the system's own text; empty for no error.
std::string SystemReason(const std::error_code& error);

}  // namespace pixmuta::cli
