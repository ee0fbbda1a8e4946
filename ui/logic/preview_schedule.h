#pragma once
// When the filter preview computes, decided without windows: a short pause after the
// last change, one computation at a time, only the last one's result shown.

namespace pixmuta::ui {

// Pauses before a computation, in milliseconds.
constexpr int kPreviewEditPause = 300;  // after a change of one of the three expressions
constexpr int kPreviewViewPause = 100;  // after a change of the selection, zoom or scroll

enum class PreviewChange { kExpression, kView };

// What the window does after an event.
enum class PreviewAction {
  kNothing,
  kArmTimer,  // cancel the computation under way, (re)start the pause timer
  kStart,     // cancel the computation under way and start generation()
  kShow,      // take the finished result of the event's generation and paint it
  kDrop,      // cancel the computation, forget the result, paint the image
};

class PreviewSchedule {
 public:
  bool enabled() const { return enabled_; }
  // The generation of the last computation started; 0 before the first.
  unsigned generation() const { return generation_; }
  // The generation whose pixels are painted, 0 for none.
  unsigned shown() const { return shown_; }
  bool computing() const { return computing_ != 0; }

  // The check box. On: a computation after the view's pause. Off: drop.
  PreviewAction SetEnabled(bool on);
  // A change of an expression or of the view: while on, the computation under way is
  // stale and the pause (re)starts.
  PreviewAction Changed();
  // The pause has passed: a new generation starts, unless the box went off meanwhile.
  PreviewAction PauseEnded();
  // A computation has finished: shown only when it is the last one started.
  PreviewAction Finished(unsigned generation);
  // Run, Undo, Open, Close or the dialog hidden: nothing computes or shows until the next
  // change. The box keeps its state.
  PreviewAction Drop();

 private:
  bool enabled_ = false;
  bool pending_ = false;
  unsigned generation_ = 0;
  unsigned computing_ = 0;
  unsigned shown_ = 0;
};

constexpr int PauseOf(PreviewChange change) {
  return change == PreviewChange::kExpression ? kPreviewEditPause : kPreviewViewPause;
}

}  // namespace pixmuta::ui
