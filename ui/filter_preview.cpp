#include "ui/filter_preview.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>

#include "filter/pixel_inspection.h"
#include "filter/preview_run.h"
#include "ui/app.h"
#include "ui/image_view_state.h"
#include "ui/logic/inspection_text.h"
#include "ui/logic/preview_area.h"
#include "ui/posting_windows.h"
#include "ui/status_bar.h"
#include "ui/ui_messages.h"

namespace pixmuta::ui {
namespace {

constexpr int kStatusTextSize = 32;

// The computing thread's way to the dialog: posted, never sent.
class PostingSink final : public filter::PreviewSink {
 public:
  void PreviewProgress(int percent) override {
    char text[kStatusTextSize];
    std::snprintf(text, sizeof text, "ﾌﾟﾚﾋﾞｭｰ中 %d ％", percent);
    reported.store(true);
    AppPostingWindows().SetStatusText(text);
  }
  void PreviewFinished(unsigned generation) override {
    PostMessageW(dialog, kPreviewFinishedMessage, WPARAM(generation), 0);
  }

  HWND dialog = nullptr;
  std::atomic<bool> reported{false};
};

struct PreviewState {
  PreviewSchedule schedule;
  PostingSink sink;
  filter::PreviewRunner runner{sink};
  filter::PreviewPixels shown;
  // The filter as last compiled, and the machine as it was compiled on, for the read-out
  // under the mouse; null while there is none.
  std::unique_ptr<filter::FilterCodes> codes;
  std::unique_ptr<vm::Machine> machine;
};

PreviewState& Preview() {
  static PreviewState* state = new PreviewState;  // lives to the end of the process
  return *state;
}

void RepaintViewWindow() {
  if (App().view) InvalidateRect(App().view, nullptr, FALSE);
}

// The progress texts of a whole-selection preview give way to an empty status line.
void ClearProgressText() {
  PreviewState& state = Preview();
  if (!state.sink.reported.exchange(false)) return;
  AppPostingWindows().ShowPostedTexts();
  SetStatusText("");
}

void CancelComputation() {
  PreviewState& state = Preview();
  state.runner.Cancel();
  ClearProgressText();
}

void ArmTimer(PreviewChange change) {
  if (!Preview().sink.dialog) return;
  SetTimer(Preview().sink.dialog, kPreviewTimer, UINT(PauseOf(change)), nullptr);
}

void Act(PreviewAction action, PreviewChange change) {
  switch (action) {
    case PreviewAction::kArmTimer:
      CancelComputation();
      ArmTimer(change);
      break;
    case PreviewAction::kDrop: {
      CancelComputation();
      Preview().codes.reset();
      Preview().machine.reset();
      if (Preview().sink.dialog) KillTimer(Preview().sink.dialog, kPreviewTimer);
      const bool painted = Preview().shown.hasArea;
      Preview().shown.hasArea = false;
      Preview().shown.generation = 0;
      if (painted) RepaintViewWindow();
      break;
    }
    default: break;
  }
}

}  // namespace

void SetPreviewDialog(HWND dialog) { Preview().sink.dialog = dialog; }

bool PreviewEnabled() { return Preview().schedule.enabled(); }

void SetPreviewEnabled(bool on) { Act(Preview().schedule.SetEnabled(on), PreviewChange::kView); }

void PreviewChanged(PreviewChange change) { Act(Preview().schedule.Changed(), change); }

bool PreviewPauseEnded() {
  PreviewState& state = Preview();
  if (state.sink.dialog) KillTimer(state.sink.dialog, kPreviewTimer);
  const ViewState* view = View();
  // Nothing to preview without an image, and nothing while a run writes the image.
  if (!view || !HasImage(*view) || view->document.running.load()) return false;
  return state.schedule.PauseEnded() == PreviewAction::kStart;
}

bool StartPreview(const std::array<std::string, filter::kChannelCount>& texts,
                  filter::CompileFailure& failure, char* message) {
  PreviewState& state = Preview();
  failure = {};
  const ViewState* view = View();
  if (!view || !HasImage(*view) || view->document.running.load()) return false;
  const auto visible = VisibleImagePixels(view->geometry);
  std::unique_ptr<filter::PreviewJob> job(new (std::nothrow) filter::PreviewJob);
  if (!job) return false;
  job->machine = AppMachine();
  const std::array<const char*, filter::kChannelCount> pointers = {
      texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
  if (!filter::CompileFilter(job->machine, pointers, job->codes, message, failure)) {
    Act(state.schedule.Drop(), PreviewChange::kExpression);
    return false;
  }
  state.codes.reset(new (std::nothrow) filter::FilterCodes(job->codes));
  state.machine.reset(new (std::nothrow) vm::Machine(job->machine));
  job->source = view->document.current.get();
  job->others = view->document.others;
  job->selection = view->document.selection;
  job->visible = visible.value_or(image::PixelRange{0, 0, -1, -1});
  job->generation = state.schedule.generation();
  return state.runner.Start(std::move(job));
}

void OnPreviewFinished(unsigned generation) {
  PreviewState& state = Preview();
  if (state.schedule.Finished(generation) != PreviewAction::kShow) return;
  if (!state.runner.TakeFinished(generation, state.shown)) return;
  ClearProgressText();
  RepaintViewWindow();
  ShowPixelUnderMouse();
}

void DropPreview() { Act(Preview().schedule.Drop(), PreviewChange::kView); }

unsigned ShownPreview() {
  const PreviewState& state = Preview();
  return state.shown.hasArea ? state.shown.generation : 0;
}

bool InspectPreviewPixel(int x, int y, std::string& text) {
  const PreviewState& state = Preview();
  const ViewState* view = View();
  if (!PreviewEnabled() || !state.codes || !state.machine) return false;
  if (!view || !HasImage(*view) || view->document.running.load()) return false;
  const auto inspection = std::make_unique<filter::PixelInspection>();
  if (!filter::InspectPixelWithin(*state.codes, *state.machine, *view->document.current,
                                  view->document.selection, x, y, kInspectMilliseconds, *inspection,
                                  view->document.others)) {
    return false;
  }
  text = InspectionText(*inspection);
  return true;
}

void PaintPreview(HDC dc) {
  const filter::PreviewPixels& shown = Preview().shown;
  const ViewState* view = View();
  if (!shown.hasArea || !view || !HasImage(*view)) return;
  if (shown.imageWidth != view->document.imageW() || shown.imageHeight != view->document.imageH())
    return;
  const auto visible = VisibleImagePixels(view->geometry);
  if (!visible) return;
  image::PixelRange part;
  part.left = std::max(shown.area.left, visible->left);
  part.right = std::min(shown.area.right, visible->right);
  part.top = std::max(shown.area.top, visible->top);
  part.bottom = std::min(shown.area.bottom, visible->bottom);
  if (part.left > part.right || part.top > part.bottom) return;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shown.imageWidth;
  info.bmiHeader.biHeight = shown.area.bottom - shown.area.top + 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const ClientBox box = ClientBoxOf(view->geometry, part);
  SetStretchBltMode(dc, COLORONCOLOR);
  // The rows are stored from the area's bottom row up, and a bottom-up block counts its
  // source rows from the bottom.
  StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, part.left,
                shown.area.bottom - part.bottom, part.right - part.left + 1,
                part.bottom - part.top + 1, shown.rows.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace pixmuta::ui
