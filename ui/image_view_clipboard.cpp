// Copy: the selected block of the current image as a bitmap on the clipboard, and as a
// PNG beside it for the programs that prefer one.

#include "ui/clipboard_png.h"
#include "ui/image_view_dib.h"
#include "ui/image_view_state.h"
#include "ui/logic/copy_block.h"

namespace pixmuta::ui {
namespace {

// A bitmap of the view's screen holding the block at 1:1, or nullptr.
HBITMAP DrawBlock(HWND window, const filter::DocumentState& document, const CopyBlock& block) {
  HDC screen = GetDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, block.w, block.h);
  if (bitmap) {
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const ImageDib dib = DibOf(*document.current);
    // Source rows of a bottom-up bitmap count from its bottom edge.
    const int copied =
        StretchDIBits(memory, 0, 0, block.w, block.h, block.x, block.storedRow, block.w, block.h,
                      dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (copied == 0) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }
  ReleaseDC(window, screen);
  return bitmap;
}

}  // namespace

void CopySelection(HWND window) {
  const filter::DocumentState& document = View()->document;
  const CopyBlock block = BlockToCopy(document.selection, document.imageW(), document.imageH());
  if (block.w <= 0 || block.h <= 0) return;
  HBITMAP bitmap = DrawBlock(window, document, block);
  if (!bitmap) return;
  if (!OpenClipboard(window)) {
    DeleteObject(bitmap);
    return;
  }
  EmptyClipboard();
  // On success the clipboard owns the bitmap.
  if (!SetClipboardData(CF_BITMAP, bitmap)) DeleteObject(bitmap);
  OfferPng(CopyOfBlock(*document.current, block));
  CloseClipboard();
}

}  // namespace pixmuta::ui
