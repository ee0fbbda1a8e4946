#pragma once
// A RunObserver that records what a filter run asks of it, for the tests.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "filter/run_observer.h"

namespace pixmuta::filter::testing {

class RecordingWindows final : public RunObserver {
 public:
  void SetStatusText(const char* text) override;
  void RepaintImageView() override;
  void RepaintHistogram() override;

  // Blocks until the run has reported at least count status texts.
  void WaitForStatusCount(std::size_t count);
  std::vector<std::string> statusTexts() const;
  int viewRepaints() const;
  int histogramRepaints() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> statusTexts_;
  int viewRepaints_ = 0;
  int histogramRepaints_ = 0;
};

}  // namespace pixmuta::filter::testing
