#pragma once
// The image view's texts for the frame title and the status bar, in Shift-JIS.

#include <string>
#include <string_view>

#include "image/image_buffer.h"

namespace pixmuta::ui {

// The part of a Shift-JIS path after its last backslash (two-byte characters whose second
// byte is 0x5C are not split); the whole path when it has none.
std::string_view FileNamePart(std::string_view sjisPath);

// "Pixmuta - name [W×H] (Z％)" with the file name part of sjisPath. An image with no file
// yet (an empty path: it was pasted) is named "(貼り付け)".
std::string ViewTitle(std::string_view sjisPath, int imageW, int imageH, int zoomPercent);
// "Pixmuta" alone: no image open.
std::string ViewTitle();

// The clip region read-out while dragging: the corners as dragged and the size, or the
// whole image when the selection is less than 2 pixels wide or high.
std::string SelectionText(const image::SelectionRect& selection, int imageW, int imageH);

// What the status bar keeps beside its other texts while a part of the image is selected:
// the selection read-out as the drag shows it. Empty when nothing is selected (the
// selection is less than 2 pixels wide or high).
std::string SelectedPartText(const image::SelectionRect& selection, int imageW, int imageH);

// The read-out of the pixel under the mouse: "X:x Y:y  RGB(r,g,b)".
std::string PixelText(int x, int y, int red, int green, int blue);

}  // namespace pixmuta::ui
