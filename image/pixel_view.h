#pragma once
// The pixel rows of an image seen top-down: Row(0) is the top row, whatever order the rows
// are stored in. A view holds no pixels; what it looks at must outlive it. The const form
// reads, the mutable form writes, and a mutable view passes wherever a const one is taken.

#include <cstddef>
#include <cstdint>

#include "image/image_buffer.h"

namespace pixmuta::image {

template <typename Byte>
class BasicPixelView {
 public:
  BasicPixelView() = default;
  // Rows stored bottom-up from bottom (the image's last row), each stride bytes apart.
  BasicPixelView(Byte* bottom, int width, int height, int stride)
      : bottom_(bottom), width_(width), height_(height), stride_(stride) {}
  // A mutable view is also a const one (not explicit, so that it passes as one).
  template <typename Other>
  BasicPixelView(const BasicPixelView<Other>& other)
      : BasicPixelView(other.StoredRows(), other.Width(), other.Height(), other.Stride()) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  // Row y, counted from the top, 0 <= y < Height(): the blue byte of its first pixel.
  Byte* Row(int y) const { return bottom_ + std::size_t(height_ - 1 - y) * std::size_t(stride_); }
  // All rows as they are stored, the bottom one first: Stride() x Height() bytes.
  Byte* StoredRows() const { return bottom_; }
  std::size_t StoredSize() const { return std::size_t(stride_) * std::size_t(height_); }

 private:
  Byte* bottom_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

using PixelView = BasicPixelView<const std::uint8_t>;
using MutablePixelView = BasicPixelView<std::uint8_t>;

namespace detail {
template <typename View, typename Image>
View ViewOf(Image& image) {
  return View(image.data() + ReadU32(image, kBfOffBits), ImageWidth(image), ImageHeight(image),
              ImageStride(image));
}
}  // namespace detail

// The rows of an image's block, from its headers (bfOffBits, biWidth, biHeight and the stride
// of biBitCount). The caller knows the rows lie inside the block.
inline PixelView ViewPixels(const ImageBuffer& image) { return detail::ViewOf<PixelView>(image); }
inline MutablePixelView ViewPixels(ImageBuffer& image) {
  return detail::ViewOf<MutablePixelView>(image);
}

}  // namespace pixmuta::image
