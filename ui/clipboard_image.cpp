#include "ui/clipboard_image.h"

#include "image/messages.h"
#include "image/pixel_view.h"
#include "ui/clipboard_png.h"

namespace pixmuta::ui {
namespace {

constexpr UINT kImageFormats[] = {CF_DIB, CF_DIBV5, CF_BITMAP};

// A packed DIB in global memory, read no further than the block's own size.
DibImage FromGlobalDib(HANDLE handle) {
  const SIZE_T size = GlobalSize(handle);
  // An invalid or discarded block has size 0 and is not locked; both failures end in the same
  // message.
  const void* bytes = size ? GlobalLock(handle) : nullptr;
  if (!bytes) return DibImage{nullptr, kUnreadableClipboardMessage};
  DibImage result = ImageFromDib(static_cast<const std::uint8_t*>(bytes), size);
  GlobalUnlock(handle);
  return result;
}

// A device-dependent bitmap, drawn into a new 24-bit image by the display driver.
DibImage FromBitmap(HBITMAP bitmap) {
  BITMAP info = {};
  if (!GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
    return DibImage{nullptr, kUnreadableClipboardMessage};
  }
  image::ImagePtr result = image::NewImage24(info.bmWidth, info.bmHeight);
  if (!result) return DibImage{nullptr, image::kOutOfMemoryMessage};
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = info.bmWidth;
  format.bmiHeader.biHeight = info.bmHeight;  // bottom-up, as the image stores its rows
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void* rows = image::ViewPixels(*result).StoredRows();
  HDC screen = GetDC(nullptr);
  const int copied =
      GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), rows, &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (copied != info.bmHeight) return DibImage{nullptr, kUnreadableClipboardMessage};
  return DibImage{std::move(result), nullptr};
}

}  // namespace

bool ClipboardHasImage() {
  for (UINT format : kImageFormats) {
    if (IsClipboardFormatAvailable(format)) return true;
  }
  const UINT png = PngClipboardFormat();
  return png && IsClipboardFormatAvailable(png);
}

DibImage ReadClipboardImage(HWND owner) {
  if (!OpenClipboard(owner)) return DibImage{};
  DibImage result;
  bool found = false;
  for (UINT format : kImageFormats) {
    if (!IsClipboardFormatAvailable(format)) continue;
    HANDLE handle = GetClipboardData(format);
    if (!handle) continue;
    result = format == CF_BITMAP ? FromBitmap(static_cast<HBITMAP>(handle)) : FromGlobalDib(handle);
    found = true;
    break;
  }
  // A bitmap first, as before; a PNG alone (a browser's copy) is read by the PNG reader.
  const UINT png = PngClipboardFormat();
  if (!found && png && IsClipboardFormatAvailable(png)) result = ReadClipboardPng();
  CloseClipboard();
  return result;
}

}  // namespace pixmuta::ui
