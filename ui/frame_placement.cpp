#include "ui/frame_placement.h"

#include "ui/app.h"
#include "ui/dialog_placement.h"
#include "ui/logic/window_place.h"
#include "ui/settings_store.h"

namespace pixmuta::ui {
namespace {

// A window placement's normal place is in workspace coordinates: those of the screen
// shifted by the primary monitor's work area, which a task bar at the top or left moves.
POINT WorkspaceOrigin() {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
    return POINT{0, 0};
  return POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

ScreenRect ScreenFromWorkspace(const RECT& r) {
  const POINT origin = WorkspaceOrigin();
  return ScreenRect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

RECT WorkspaceFromScreen(const ScreenRect& r) {
  const POINT origin = WorkspaceOrigin();
  return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// The place moved onto the work area of the monitor nearest to it.
ScreenRect OnNearestMonitor(const ScreenRect& place) {
  const RECT rect{place.left, place.top, place.right, place.bottom};
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info)) return place;
  const RECT& w = info.rcWork;
  return FittedOnWorkArea(place, ScreenRect{w.left, w.top, w.right, w.bottom});
}

bool IsPlainShow(int show) {
  return show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT || show == SW_SHOW;
}

}  // namespace

void ShowFrameAtRememberedPlace(HWND frame, int show) {
  const Settings& settings = AppSettings();
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!settings.frame || !GetWindowPlacement(frame, &placement)) {
    ShowWindow(frame, show);
    return;
  }
  placement.rcNormalPosition = WorkspaceFromScreen(OnNearestMonitor(*settings.frame));
  placement.flags = settings.frameMaximised ? WPF_RESTORETOMAXIMIZED : 0;
  placement.showCmd = UINT(settings.frameMaximised && IsPlainShow(show) ? SW_SHOWMAXIMIZED : show);
  SetWindowPlacement(frame, &placement);
}

void RememberFramePlace(HWND frame) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(frame, &placement)) return;
  Settings& settings = AppSettings();
  settings.frame = ScreenFromWorkspace(placement.rcNormalPosition);
  settings.frameMaximised =
      placement.showCmd == SW_SHOWMAXIMIZED ||
      (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
}

void StoreSettingsAtSessionEnd(HWND frame) {
  RememberFramePlace(frame);
  if (App().filterDialog) KeepModelessPlace(App().filterDialog, AppSettings().filterDialog);
  if (App().histogramDialog)
    KeepModelessPlace(App().histogramDialog, AppSettings().histogramDialog);
  SaveAppSettings();
}

}  // namespace pixmuta::ui
