#include "ui/toolbar_pictures.h"

#include <commctrl.h>

#include "resources/resource_ids.h"
#include "ui/logic/dpi_scale.h"

namespace pixmuta::ui {
namespace {

int BitmapOfSize(int size) {
  switch (size) {
    case 24: return IDB_TOOLBAR_24;
    case 32: return IDB_TOOLBAR_32;
    default: return IDB_TOOLBAR;
  }
}

// The pictures side by side in one bitmap, its black, greys and white mapped to the
// system's button colours as the toolbar's own bitmaps are, its background left out.
HIMAGELIST LoadPictures(HINSTANCE instance, int size) {
  HBITMAP strip = CreateMappedBitmap(instance, BitmapOfSize(size), 0, nullptr, 0);
  if (!strip) return nullptr;
  BITMAP info = {};
  GetObjectW(strip, sizeof info, &info);
  const int count = info.bmWidth / size;
  HIMAGELIST pictures = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, count, 0);
  if (pictures && ImageList_AddMasked(pictures, strip, GetSysColor(COLOR_BTNFACE)) < 0) {
    ImageList_Destroy(pictures);
    pictures = nullptr;
  }
  DeleteObject(strip);
  return pictures;
}

void ReplacePictures(HWND toolbar, HIMAGELIST pictures) {
  auto previous = reinterpret_cast<HIMAGELIST>(
      SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures)));
  if (previous && previous != pictures) ImageList_Destroy(previous);
}

}  // namespace

void SetToolbarPictures(HWND toolbar, HINSTANCE instance, int dpi) {
  const int size = ToolbarPictureSize(dpi);
  HIMAGELIST pictures = LoadPictures(instance, size);
  if (!pictures) return;
  ReplacePictures(toolbar, pictures);
  SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
  // As small as the pictures allow: the control adds its own edges to what it is given.
  SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(size, size));
  SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
  InvalidateRect(toolbar, nullptr, TRUE);
}

void ReleaseToolbarPictures(HWND toolbar) {
  if (toolbar && IsWindow(toolbar)) ReplacePictures(toolbar, nullptr);
}

}  // namespace pixmuta::ui
