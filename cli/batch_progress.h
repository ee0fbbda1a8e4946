#pragma once
// A batch's progress on a terminal: "n/N files" on one line of standard error that
// updates in place as files finish, cleared for a message and shown again with the next
// file done. The callers hold one lock around every call.

#include <cstddef>
#include <ostream>
#include <string>

namespace pixmuta::cli {

class BatchProgress {
 public:
  // Shows nothing unless enabled; total is the number of files.
  BatchProgress(std::ostream& err, bool enabled, std::size_t total);
  // A line of its own (ending in '\n'), with the progress line cleared first.
  void Message(const std::string& line);
  // One more file is done, whether it was written or failed.
  void FileDone();
  // Ends the progress line, if one is shown.
  void Finish();

 private:
  std::ostream& err_;
  bool enabled_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t shownWidth_ = 0;  // 0 when no progress is shown
};

}  // namespace pixmuta::cli
