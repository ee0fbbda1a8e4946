#include "ui/filter_dialog_sizing.h"

#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "ui/filter_dialog_size.h"
#include "ui/logic/anchored_layout.h"

namespace pixmuta::ui {
namespace {

struct DesignedControl {
  HWND control = nullptr;
  ScreenRect rect;  // client pixels of the dialog as designed
  Anchor anchor = Anchor::kLeft;
};

// The dialog as its template made it; one filter dialog lives at a time.
struct Design {
  HWND dialog = nullptr;
  int clientWidth = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::vector<DesignedControl> controls;
};

Design& TheDesign() {
  static Design design;
  return design;
}

Anchor AnchorOf(int id) {
  switch (id) {
    case IDC_RED_EDIT:
    case IDC_GREEN_EDIT:
    case IDC_BLUE_EDIT:
    case IDC_REFERENCE_LIST: return Anchor::kStretch;
    case IDOK:
    case IDC_STOP:
    case IDC_DEFAULT:
    case IDC_SAVE:
    case IDC_REMOVE_REFERENCE: return Anchor::kRight;
    default: return Anchor::kLeft;
  }
}

ScreenRect ClientRectOf(HWND dialog, HWND control) {
  RECT r = {};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return ScreenRect{r.left, r.top, r.right, r.bottom};
}

bool Prepared(HWND dialog) { return dialog && TheDesign().dialog == dialog; }

}  // namespace

void PrepareFilterDialogSizing(HWND dialog) {
  Design design;
  RECT client = {};
  GetClientRect(dialog, &client);
  RECT window = {};
  GetWindowRect(dialog, &window);
  design.clientWidth = client.right - client.left;
  design.windowWidth = window.right - window.left;
  design.windowHeight = window.bottom - window.top;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    design.controls.push_back(DesignedControl{child, ClientRectOf(dialog, child), AnchorOf(id)});
  }
  design.dialog = dialog;
  TheDesign() = std::move(design);
  if (const std::optional<WindowSize> kept = FilterDialogSize()) {
    SetWindowPos(dialog, nullptr, 0, 0, kept->width, kept->height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void OnFilterDialogSize(HWND dialog, WPARAM kind) {
  if (!Prepared(dialog) || kind == SIZE_MINIMIZED) return;
  const Design& design = TheDesign();
  RECT client = {};
  GetClientRect(dialog, &client);
  const int growth = (client.right - client.left) - design.clientWidth;
  for (const DesignedControl& designed : design.controls) {
    if (designed.anchor == Anchor::kLeft) continue;
    const ScreenRect r = Anchored(designed.rect, designed.anchor, growth);
    MoveWindow(designed.control, r.left, r.top, r.width(), r.height(), FALSE);
  }
  InvalidateRect(dialog, nullptr, TRUE);
  RECT window = {};
  GetWindowRect(dialog, &window);
  SetFilterDialogSize(WindowSize{window.right - window.left, window.bottom - window.top});
}

void LimitFilterDialogSize(HWND dialog, MINMAXINFO& limits) {
  if (!Prepared(dialog)) return;
  const Design& design = TheDesign();
  limits.ptMinTrackSize.x = design.windowWidth;
  limits.ptMinTrackSize.y = design.windowHeight;
  limits.ptMaxTrackSize.y = design.windowHeight;
}

void EndFilterDialogSizing(HWND dialog) {
  if (Prepared(dialog)) TheDesign() = Design();
}

}  // namespace pixmuta::ui
