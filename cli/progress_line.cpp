#include "cli/progress_line.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cli/text_encoding.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pixmuta::cli {

ProgressLine::ProgressLine(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}

void ProgressLine::SetStatusText(const char* text) {
  if (!enabled_ || shownText_ == text) return;  // rows often repeat the same percentage
  // Called while rows are being filtered, on other threads too: with memory too short for
  // the line, the progress is not shown rather than the run cut short.
  try {
    shownText_ = text;
    const std::size_t width = std::strlen(text);
    std::string line = "\r" + ShiftJisToUtf8Lenient(text);
    if (width < shownWidth_) line.append(shownWidth_ - width, ' ');
    shownWidth_ = width;
    err_ << line << std::flush;
  } catch (const std::bad_alloc&) {
  }
}

void ProgressLine::Finish() {
  if (enabled_ && shownWidth_ > 0) err_ << '\n' << std::flush;
  shownWidth_ = 0;
  shownText_.clear();
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace pixmuta::cli
