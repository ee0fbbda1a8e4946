// The mouse wheel over the image view: up and down, sideways with Shift or the sideways
// wheel, and with Ctrl a zoom step about the point under the mouse.

#include <windowsx.h>

#include <algorithm>

#include "ui/image_view_state.h"

namespace pixmuta::ui {
namespace {

// The system's wheel setting: lines (or characters) per notch, negative for a page.
long long WheelSetting(UINT which) {
  UINT lines = 3;
  if (!SystemParametersInfoW(which, 0, &lines, 0)) lines = 3;
  return lines == WHEEL_PAGESCROLL ? -1 : static_cast<long long>(lines);
}

// The mouse in client coordinates; the middle of the client area when it is outside.
POINT ClientPoint(HWND window, LPARAM lParam, const ViewGeometry& geometry) {
  POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(window, &point);
  const bool inside =
      point.x >= 0 && point.y >= 0 && point.x < geometry.clientW && point.y < geometry.clientH;
  if (!inside) point = POINT{geometry.clientW / 2, geometry.clientH / 2};
  return point;
}

// What lies under the mouse has moved: the cursor and the read-out follow.
void FollowMouse(HWND window) {
  POINT cursor;
  if (!GetCursorPos(&cursor) || !ScreenToClient(window, &cursor)) return;
  RECT client;
  GetClientRect(window, &client);
  if (PtInRect(&client, cursor)) OnMouseMove(window, cursor.x, cursor.y);
}

}  // namespace

void OnWheel(HWND window, WPARAM wParam, LPARAM lParam, bool sideways) {
  ViewState& view = *View();
  ViewGeometry& geometry = view.geometry;
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const WORD keys = GET_KEYSTATE_WPARAM(wParam);
  const WheelAction action = WheelActionFor(
      sideways, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, HasImage(view), view.dragging);
  switch (action) {
    case WheelAction::kNone: return;
    case WheelAction::kZoom: {
      const long long steps = view.wheelZoom.Take(delta, 1);
      if (steps == 0) return;
      const POINT point = ClientPoint(window, lParam, geometry);
      // A step a notch, away from the user in; ZoomAtPoint stops at the table's ends.
      const int step =
          static_cast<int>(std::clamp<long long>(steps, -kZoomLevelCount, kZoomLevelCount));
      ZoomAtPoint(window, point.x, point.y, step);
      break;
    }
    case WheelAction::kScrollDown: {
      const long long notch =
          WheelNotchPixels(WheelSetting(SPI_GETWHEELSCROLLLINES), geometry.clientH);
      // Away from the user shows what is above.
      const long long pixels = -view.wheelDown.Take(delta, notch);
      ScrollView(window, true, ClampedScrollDelta(geometry, true, pixels));
      break;
    }
    case WheelAction::kScrollRight: {
      const long long setting =
          WheelSetting(sideways ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES);
      const long long notch = WheelNotchPixels(setting, geometry.clientW);
      // The sideways wheel turns toward the side it shows; Shift with the wheel turned away
      // from the user shows the left, as a wheel turned away shows the top.
      const long long turned = view.wheelRight.Take(delta, notch);
      ScrollView(window, false, ClampedScrollDelta(geometry, false, sideways ? turned : -turned));
      break;
    }
  }
  FollowMouse(window);
}

}  // namespace pixmuta::ui
