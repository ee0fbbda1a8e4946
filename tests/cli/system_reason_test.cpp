// The words pixmuta-cli adds for the system's errors, in lower case after the system's
// message as its other reasons are.
#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "cli/system_reason.h"

namespace pixmuta::cli {
namespace {

TEST(SystemReason, NamesTheErrorInLowerCase) {
  struct Case {
    std::errc error;
    const char* reason;
  } cases[] = {
      {std::errc::no_space_on_device, "no space left on device"},
      {std::errc::permission_denied, "permission denied"},
      {std::errc::operation_not_permitted, "permission denied"},
      {std::errc::read_only_file_system, "permission denied"},
      {std::errc::no_such_file_or_directory, "no such file or directory"},
      {std::errc::file_too_large, "file too large"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemReason(std::make_error_code(c.error)), c.reason) << c.reason;
  }
  EXPECT_EQ(SystemReason(std::error_code()), "");
}

}  // namespace
}  // namespace pixmuta::cli
