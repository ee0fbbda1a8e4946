#pragma once
// An observer of a filter run: what the run reports while it works, the status texts and the
// requests to repaint. The Windows program implements it by posting to its windows,
// pixmuta-cli by its progress line. The filter worker calls it from its own thread, so an
// implementation must never wait for the user-interface thread, which may itself be waiting in
// Stop for the worker to end: post requests to the windows (PostMessage), do not send them
// (SetWindowText on a window of the other thread sends, and would deadlock). Nor may it
// throw: a text it cannot keep for want of memory is dropped.

namespace pixmuta::filter {

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // text is Shift-JIS, valid only during the call.
  virtual void SetStatusText(const char* text) = 0;
  // Whole client areas, without erasing.
  virtual void RepaintImageView() = 0;
  virtual void RepaintHistogram() = 0;
};

}  // namespace pixmuta::filter
