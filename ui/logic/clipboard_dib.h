#pragma once
// A device-independent bitmap as other programs put it on the clipboard (CF_DIB, CF_DIBV5):
// an information header of 40 bytes or more, the colour masks or table, then the rows.

#include <cstddef>
#include <cstdint>

#include "image/image_buffer.h"

namespace pixmuta::ui {

constexpr const char kUnreadableClipboardMessage[] = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの画像が読めません";

struct DibImage {
  image::ImagePtr image;          // 24 bits, rows bottom-up, a 40-byte header and no palette
  const char* message = nullptr;  // set when image is nullptr
};

// The size bytes at dib as a 24-bit image: 1, 4 and 8 bits with a palette, 16 and 32 bits
// plain or with bit fields, 24 bits, rows bottom-up or top-down. Every size the header gives
// is checked against size before a byte is read. A header, table or rows that do not fit
// give kUnreadableClipboardMessage, encoded rows "圧縮されています", an image no block
// holds "メモリが足りません".
DibImage ImageFromDib(const std::uint8_t* dib, std::size_t size);

}  // namespace pixmuta::ui
