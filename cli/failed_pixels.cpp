#include "cli/failed_pixels.h"

#include "cli/text_encoding.h"

namespace pixmuta::cli {

std::string FailedPixelsText(const filter::RunFailure& failed) {
  static const char* const kChannels[] = {"red", "green", "blue"};
  const char* channel = failed.channel >= 0 && failed.channel < 3 ? kChannels[failed.channel] : "?";
  std::string text =
      std::to_string(failed.pixels) + (failed.pixels == 1 ? " pixel failed" : " pixels failed") +
      " and had the failed channels written as 0; the first, at x " + std::to_string(failed.x) +
      ", y " + std::to_string(failed.y) + ", in " + channel;
  const std::string message = ShiftJisToUtf8Lenient(failed.message.c_str());
  // R, G and B read outside the image fail without a message of their own.
  text +=
      message.empty() ? " (no message; a pixel read outside the image gives none)" : ": " + message;
  return text;
}

}  // namespace pixmuta::cli
