#pragma once
// An image that another program (or Copy) put on the clipboard.

#include <windows.h>

#include "ui/logic/clipboard_dib.h"

namespace pixmuta::ui {

// The clipboard holds an image as CF_DIB, CF_DIBV5 or CF_BITMAP (or one the system makes
// from another of them), or as the registered "PNG" format.
bool ClipboardHasImage();

// The clipboard's image at 24 bits (a bitmap when there is one, else the PNG), or the
// message that tells why it cannot be taken. No image and no message: the clipboard holds
// no image, or another program keeps it open.
DibImage ReadClipboardImage(HWND owner);

}  // namespace pixmuta::ui
