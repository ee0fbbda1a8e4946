// The keys of the image view: the arrows, Page Up and Page Down, Home and End scroll it, and
// Esc clears the selection.

#include <optional>

#include "resources/resource_ids.h"
#include "ui/image_view_state.h"

namespace pixmuta::ui {
namespace {

std::optional<ViewKey> ViewKeyOf(WPARAM key) {
  switch (key) {
    case VK_LEFT: return ViewKey::kLeft;
    case VK_RIGHT: return ViewKey::kRight;
    case VK_UP: return ViewKey::kUp;
    case VK_DOWN: return ViewKey::kDown;
    case VK_PRIOR: return ViewKey::kPageUp;
    case VK_NEXT: return ViewKey::kPageDown;
    case VK_HOME: return ViewKey::kHome;
    case VK_END: return ViewKey::kEnd;
    default: return std::nullopt;
  }
}

}  // namespace

void OnKeyDown(HWND window, WPARAM key) {
  // A key of the frame's own, not an accelerator: a dialog with the focus keeps Esc.
  if (key == VK_ESCAPE) {
    SendMessageW(window, WM_COMMAND, IDM_SELECT_NONE, 0);
    return;
  }
  const std::optional<ViewKey> viewKey = ViewKeyOf(key);
  if (!viewKey) return;
  ViewState& view = *View();
  const KeyScroll scroll = KeyScrollFor(view.geometry, *viewKey, view.dragging);
  ScrollView(window, scroll.vertical, scroll.delta);
}

}  // namespace pixmuta::ui
