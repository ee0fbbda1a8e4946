#pragma once
// The registered "PNG" clipboard format, as browsers and most programs of today use it: the
// bytes of a whole PNG file in a global block.

#include <windows.h>

#include "image/image_buffer.h"
#include "ui/logic/clipboard_dib.h"

namespace pixmuta::ui {

// The format's number in this session; 0 when it cannot be registered.
UINT PngClipboardFormat();

// The clipboard's PNG at 24 bits (any alpha laid on black), by the program's PNG reader and
// its limits. The clipboard is open. A block that is not a PNG the reader takes gives
// kUnreadableClipboardMessage, one no image block holds "メモリが足りません".
DibImage ReadClipboardPng();

// Copy offers the PNG of block, encoded only when a program asks for it (delayed rendering: a
// large copy costs no time until then). The clipboard is open and owned by the view, which
// hands on the three messages below. nullptr offers nothing.
void OfferPng(image::ImagePtr block);
// WM_RENDERFORMAT for the PNG format: the block encoded and placed.
void RenderPng();
// WM_RENDERALLFORMATS: the owner is going, so the PNG is placed now if it is still on offer.
void RenderAllPng(HWND owner);
// WM_DESTROYCLIPBOARD: another copy took the clipboard; the block is let go.
void DropOfferedPng();

}  // namespace pixmuta::ui
