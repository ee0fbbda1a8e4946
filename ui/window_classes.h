#pragma once
// What the frame's and the image view's window classes both register, and the brush the
// image view paints its background with.

#include <windows.h>

namespace pixmuta::ui {

constexpr UINT kWindowClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr wchar_t kMenuName[] = L"menu1";

// The brush value 5: the system colour COLOR_MENU plus one, which the window classes and
// FillRect accept in place of a brush.
inline HBRUSH BackgroundBrush() {
  return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
}

}  // namespace pixmuta::ui
