#include "cli/system_reason.h"

namespace pixmuta::cli {

std::string SystemReason(const std::error_code& error) {
  if (!error) return "";
  if (error == std::errc::no_space_on_device) return "no space left on device";
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
      error == std::errc::read_only_file_system) {
    return "permission denied";
  }
  std::string text = error.message();
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
  return text;
}

}  // namespace pixmuta::cli
