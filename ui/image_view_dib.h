#pragma once
// The current image as the drawing functions take a device-independent bitmap: a copy of
// its information header and its pixel rows inside the image's block.

#include <windows.h>

#include <cstring>

#include "image/image_buffer.h"
#include "image/pixel_view.h"

namespace pixmuta::ui {

struct ImageDib {
  BITMAPINFO info;
  const void* bits;
};

// The header is copied: inside the block it sits at offset 14, not aligned for GDI.
inline ImageDib DibOf(const image::ImageBuffer& image) {
  ImageDib dib = {};
  std::memcpy(&dib.info.bmiHeader, image.data() + image::kFileHeaderSize,
              sizeof dib.info.bmiHeader);
  dib.info.bmiHeader.biSize = sizeof dib.info.bmiHeader;
  dib.info.bmiHeader.biClrUsed = 0;
  dib.bits = image::ViewPixels(image).StoredRows();
  return dib;
}

}  // namespace pixmuta::ui
