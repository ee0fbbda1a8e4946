#include "ui/dialog_placement.h"

#include "ui/app.h"
#include "ui/dpi.h"
#include "ui/logic/dialog_placement.h"
#include "ui/logic/window_place.h"

namespace pixmuta::ui {
namespace {

// Where the program last put a modeless dialog, kept with the window itself; the first
// property says whether there is a place at all, as a coordinate may well be 0.
constexpr const wchar_t* kPlacedProps[5] = {L"Pixmuta.Placed", L"Pixmuta.PlacedLeft",
                                            L"Pixmuta.PlacedTop", L"Pixmuta.PlacedRight",
                                            L"Pixmuta.PlacedBottom"};

ScreenRect FromRect(const RECT& r) { return ScreenRect{r.left, r.top, r.right, r.bottom}; }

ScreenRect WindowRectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return FromRect(r);
}

ScreenRect WorkAreaOf(HWND window) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
    return FromRect(info.rcWork);
  RECT r = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return FromRect(r);
}

// The image view when it has a size, else the frame.
ScreenRect ViewRect() {
  const HWND view = App().view;
  if (view && IsWindowVisible(view)) {
    const ScreenRect r = WindowRectOf(view);
    if (r.width() > 0 && r.height() > 0) return r;
  }
  return WindowRectOf(App().frame);
}

bool PlacedAt(HWND dialog, ScreenRect& rect) {
  if (!GetPropW(dialog, kPlacedProps[0])) return false;
  int* fields[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  for (int i = 0; i < 4; ++i)
    *fields[i] = int(reinterpret_cast<INT_PTR>(GetPropW(dialog, kPlacedProps[i + 1])));
  return true;
}

void RememberPlace(HWND dialog, const ScreenRect& rect) {
  const int fields[4] = {rect.left, rect.top, rect.right, rect.bottom};
  for (int i = 0; i < 4; ++i)
    SetPropW(dialog, kPlacedProps[i + 1], reinterpret_cast<HANDLE>(INT_PTR(fields[i])));
  SetPropW(dialog, kPlacedProps[0], reinterpret_cast<HANDLE>(INT_PTR(1)));
}

void MoveTo(HWND dialog, const ScreenRect& rect) {
  SetWindowPos(dialog, nullptr, rect.left, rect.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int HeightOf(HWND window) { return window ? WindowRectOf(window).height() : 0; }

}  // namespace

void CentreOnOwner(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) owner = App().frame;
  if (!owner) return;
  const ScreenRect current = WindowRectOf(dialog);
  const ScreenRect centred = CentredOn(WindowRectOf(owner), current.width(), current.height());
  MoveTo(dialog, KeptOn(centred, WorkAreaOf(owner)));
}

void PlaceModelessDialog(HWND dialog, ModelessDialog which, WINDOWPOS& change) {
  if (!(change.flags & SWP_SHOWWINDOW) || IsWindowVisible(dialog)) return;
  if (!App().frame || IsIconic(App().frame)) return;
  // Where the change would put it: the window rectangle of a top-level window is in screen
  // coordinates, as the change's position is.
  const ScreenRect now = WindowRectOf(dialog);
  const int left = (change.flags & SWP_NOMOVE) ? now.left : change.x;
  const int top = (change.flags & SWP_NOMOVE) ? now.top : change.y;
  const int width = (change.flags & SWP_NOSIZE) ? now.width() : change.cx;
  const int height = (change.flags & SWP_NOSIZE) ? now.height() : change.cy;
  const ScreenRect current{left, top, left + width, top + height};
  const ScreenRect work = WorkAreaOf(App().frame);
  const ScreenRect view = ViewRect();
  const int margin = ScaledForDpi(kDialogMargin, WindowDpi(App().frame));
  const ScreenRect byFrame =
      which == ModelessDialog::kFilter
          ? FilterDialogPlace(view, current.width(), current.height(), work, margin)
          : HistogramDialogPlace(view, current.width(), current.height(),
                                 HeightOf(App().filterDialog), work, margin);
  ScreenRect placed;
  const bool placedBefore = PlacedAt(dialog, placed);
  const ScreenRect shown =
      ShownModelessAt(current, placedBefore ? &placed : nullptr, byFrame, work);
  change.x = shown.left;
  change.y = shown.top;
  change.flags &= ~UINT(SWP_NOMOVE);
  // A dialog the user has moved keeps no program place: it stays the user's from now on,
  // unless the user happens to move it back exactly where the program put it.
  if (!placedBefore || placed == current) RememberPlace(dialog, shown);
}

void RestoreModelessPlace(HWND dialog, const ScreenPoint& corner) {
  const ScreenRect now = WindowRectOf(dialog);
  const RECT wanted{corner.x, corner.y, corner.x + now.width(), corner.y + now.height()};
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  ScreenRect place = FromRect(wanted);
  if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &info))
    place = FittedOnWorkArea(place, FromRect(info.rcWork));
  MoveTo(dialog, place);
  // A program place no window can have: the one the dialog is at now is the user's.
  RememberPlace(dialog, ScreenRect{});
}

void KeepModelessPlace(HWND dialog, std::optional<ScreenPoint>& kept) {
  ScreenRect placed;
  if (!PlacedAt(dialog, placed)) return;
  const ScreenRect current = WindowRectOf(dialog);
  if (placed == current) {
    kept.reset();
  } else {
    kept = ScreenPoint{current.left, current.top};
  }
}

void ForgetModelessPlace(HWND dialog) {
  for (const wchar_t* prop : kPlacedProps) RemovePropW(dialog, prop);
}

}  // namespace pixmuta::ui
