#include "ui/frame_dpi.h"

#include "ui/app.h"
#include "ui/dpi.h"
#include "ui/image_view.h"
#include "ui/toolbar_pictures.h"

namespace pixmuta::ui {
namespace {

// The status bar's font for the DPI it was last given; until then it keeps its own.
HFONT g_statusFont = nullptr;

void SetStatusFont(int dpi) {
  HFONT font = CreateStatusFontForDpi(dpi);
  if (!font || !App().statusBar) {
    if (font) DeleteObject(font);
    return;
  }
  SendMessageW(App().statusBar, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (g_statusFont) DeleteObject(g_statusFont);
  g_statusFont = font;
}

}  // namespace

void FollowFrameDpi(HWND frame, int dpi, const RECT* suggested) {
  RememberDpi(frame, dpi);
  if (App().toolbar) SetToolbarPictures(App().toolbar, App().instance, dpi);
  SetStatusFont(dpi);
  FollowViewDpi(dpi);
  if (suggested) {
    SetWindowPos(frame, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The toolbar and the status bar may have changed height though the frame's size did not.
  RECT client = {};
  GetClientRect(frame, &client);
  SendMessageW(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void ReleaseFrameDpi(HWND frame) {
  ReleaseToolbarPictures(App().toolbar);
  if (App().statusBar && IsWindow(App().statusBar))
    SendMessageW(App().statusBar, WM_SETFONT, 0, FALSE);
  if (g_statusFont) DeleteObject(g_statusFont);
  g_statusFont = nullptr;
  ForgetDpi(frame);
}

}  // namespace pixmuta::ui
