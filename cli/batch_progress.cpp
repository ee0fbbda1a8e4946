/*
 * Keeps one rewritable progress line on a stream; shownWidth_ tells Message and Finish whether
 * there is a line to clear or end.
 */
#include "cli/batch_progress.h"

namespace pixmuta::cli {

BatchProgress::BatchProgress(std::ostream& err, bool enabled, std::size_t total)
    : err_(err), enabled_(enabled), total_(total) {}

void BatchProgress::Message(const std::string& line) {
  // The progress comes back with the next file done.
  if (shownWidth_ > 0) err_ << '\r' << std::string(shownWidth_, ' ') << '\r';
  shownWidth_ = 0;
  err_ << line;
  err_.flush();
}

void BatchProgress::FileDone() {
  ++done_;
  if (!enabled_) return;
  const std::string text = std::to_string(done_) + "/" + std::to_string(total_) + " files";
  err_ << '\r' << text;
  err_.flush();
  // No blanks are needed between updates, since the text never gets shorter: "9/12 files", then
  // "10/12 files".
  shownWidth_ = text.size();
}

void BatchProgress::Finish() {
  if (shownWidth_ > 0) err_ << '\n';
  shownWidth_ = 0;
  err_.flush();
}

}  // namespace pixmuta::cli
