// Layout and scrolling of the image view: the client size, the scroll limits, the two
// scroll bars and the scroll requests.

#include "ui/filter_preview.h"
#include "ui/image_view_state.h"

namespace pixmuta::ui {
namespace {

bool g_inLayout = false;

void ReadClientSize(HWND window, ViewGeometry& geometry) {
  RECT client;
  GetClientRect(window, &client);
  geometry.clientW = client.right - client.left;
  geometry.clientH = client.bottom - client.top;
}

void SetBar(HWND window, int bar, int max, int pos) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = 0;
  info.nPos = pos;
  SetScrollInfo(window, bar, &info, TRUE);
  ShowScrollBar(window, bar, max > 0);
}

// The position of a dragged thumb in full 32 bits: the message carries only 16.
int TrackPosition(HWND window, int bar) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(window, bar, &info);
  return info.nTrackPos;
}

ScrollRequest RequestOf(int request) {
  switch (request) {
    case SB_LINEUP: return ScrollRequest::kLineBack;
    case SB_LINEDOWN: return ScrollRequest::kLineForward;
    case SB_PAGEUP: return ScrollRequest::kPageBack;
    case SB_PAGEDOWN: return ScrollRequest::kPageForward;
    case SB_THUMBTRACK: return ScrollRequest::kThumbTrack;
    case SB_TOP: return ScrollRequest::kToStart;
    case SB_BOTTOM: return ScrollRequest::kToEnd;
    default: return ScrollRequest::kOther;
  }
}

}  // namespace

void Relayout(HWND window) {
  if (g_inLayout) return;  // a scroll bar shown or hidden below resizes the client area
  g_inLayout = true;
  ViewGeometry& geometry = View()->geometry;
  // Showing or hiding one bar changes the client area and may call for the other: a few
  // rounds settle it.
  for (int round = 0; round < 4; ++round) {
    ReadClientSize(window, geometry);
    ClampScroll(geometry);
    SetBar(window, SB_HORZ, geometry.hMax, geometry.hPos);
    SetBar(window, SB_VERT, geometry.vMax, geometry.vPos);
    RECT client;
    GetClientRect(window, &client);
    if (client.right == geometry.clientW && client.bottom == geometry.clientH) break;
  }
  g_inLayout = false;
  PreviewChanged(PreviewChange::kView);
}

void OnSize(HWND window) {
  if (!g_inLayout) Relayout(window);
}

void OnScroll(HWND window, int bar, int request) {
  ViewState& view = *View();
  if (!HasImage(view)) return;
  ViewGeometry& geometry = view.geometry;
  const bool horizontal = bar == SB_HORZ;
  const ScrollRequest kind = RequestOf(request);
  const int thumb = kind == ScrollRequest::kThumbTrack ? TrackPosition(window, bar) : 0;
  ScrollView(window, !horizontal, ScrollDelta(geometry, !horizontal, kind, thumb));
}

void ScrollView(HWND window, bool vertical, int delta) {
  ViewState& view = *View();
  if (!HasImage(view) || delta == 0) return;
  int& pos = vertical ? view.geometry.vPos : view.geometry.hPos;
  pos += delta;
  if (vertical) {
    ScrollWindowEx(window, 0, -delta, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  } else {
    ScrollWindowEx(window, -delta, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  }
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetScrollInfo(window, vertical ? SB_VERT : SB_HORZ, &info, TRUE);
  UpdateWindow(window);
  PreviewChanged(PreviewChange::kView);
}

}  // namespace pixmuta::ui
