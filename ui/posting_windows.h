#pragma once
// The filter run's way to the windows. The worker must never wait for the user-interface
// thread (Stop and Exit wait for the worker), so every request is posted: status texts go
// into a queue that the frame empties when kPostedStatusMessage arrives, in order, and
// repaints are invalidations, which never wait.

#include <mutex>
#include <string>
#include <vector>

#include "filter/run_observer.h"

namespace pixmuta::ui {

class PostingWindows final : public filter::RunObserver {
 public:
  void SetStatusText(const char* text) override;
  void RepaintImageView() override;
  void RepaintHistogram() override;

  // On the user-interface thread: writes every waiting text into the status bar, oldest first.
  void ShowPostedTexts();

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

PostingWindows& AppPostingWindows();

}  // namespace pixmuta::ui
