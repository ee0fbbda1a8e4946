/*
 * A state machine that turns preview events into the action the caller must carry out. A change
 * sets pending_, the end of the pause turns it into a numbered computation, and Finished accepts
 * only that number.
 */
#include "ui/logic/preview_schedule.h"

namespace pixmuta::ui {

PreviewAction PreviewSchedule::SetEnabled(bool on) {
  if (on == enabled_) return PreviewAction::kNothing;
  enabled_ = on;
  if (!on) return Drop();
  pending_ = true;
  return PreviewAction::kArmTimer;
}

PreviewAction PreviewSchedule::Changed() {
  if (!enabled_) return PreviewAction::kNothing;
  pending_ = true;
  // With no number expected, a late Finished from the stale computation is ignored; shown_ stays
  // as it was.
  computing_ = 0;
  return PreviewAction::kArmTimer;
}

PreviewAction PreviewSchedule::PauseEnded() {
  if (!enabled_ || !pending_) return PreviewAction::kNothing;
  pending_ = false;
  ++generation_;
  if (generation_ == 0) ++generation_;  // 0 stands for none
  computing_ = generation_;
  return PreviewAction::kStart;
}

PreviewAction PreviewSchedule::Finished(unsigned generation) {
  if (!enabled_ || generation == 0 || generation != computing_) return PreviewAction::kNothing;
  computing_ = 0;
  shown_ = generation;
  return PreviewAction::kShow;
}

PreviewAction PreviewSchedule::Drop() {
  pending_ = false;
  computing_ = 0;
  shown_ = 0;
  return PreviewAction::kDrop;
}

}  // namespace pixmuta::ui
