/*
 * Keeps status texts and repaint counts behind one mutex, so a filter run on another thread can
 * report while the test reads. Only a new status text wakes WaitForStatusCount; repaints just
 * raise their counters.
 */
#include "recording_windows.h"

namespace pixmuta::filter::testing {

void RecordingWindows::SetStatusText(const char* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  statusTexts_.emplace_back(text);
  changed_.notify_all();
}

void RecordingWindows::RepaintImageView() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++viewRepaints_;
}

void RecordingWindows::RepaintHistogram() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++histogramRepaints_;
}

void RecordingWindows::WaitForStatusCount(std::size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before sleeping too, so texts already recorded count and a count of 0
  // returns at once.
  changed_.wait(lock, [this, count] { return statusTexts_.size() >= count; });
}

std::vector<std::string> RecordingWindows::statusTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return statusTexts_;
}

int RecordingWindows::viewRepaints() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return viewRepaints_;
}

int RecordingWindows::histogramRepaints() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return histogramRepaints_;
}

}  // namespace pixmuta::filter::testing
