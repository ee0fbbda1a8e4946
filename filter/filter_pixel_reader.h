#pragma once
// The PixelReader of a filter run: R(x, y), G(x, y) and B(x, y) read the backup image, the
// pixels as they were when the run started; R(x, y, n), G(x, y, n) and B(x, y, n) read
// image n, where image 0 is that backup and 1, 2, ... are the run's other images, and
// width(n) and height(n) give image n's size.

#include <array>
#include <cstdint>
#include <vector>

#include "filter/document_state.h"
#include "image/image_buffer.h"
#include "image/pixel_view.h"
#include "vm/exec_code.h"
#include "vm/op_codes.h"
#include "vm/reader_rows.h"

namespace pixmuta::filter {

using vm::kBluePixelCode;
using vm::kGreenPixelCode;
using vm::kRedPixelCode;

class FilterPixelReader final : public vm::PixelReader {
 public:
  // source and every one of others must have valid 24-bit pixel rows and outlive the
  // reader, unchanged; others beyond vm::kMaxOtherImages are not read.
  explicit FilterPixelReader(const image::ImageBuffer& source,
                             const std::vector<SharedImage>& others = NoOtherImages());
  // The rows of a view as image 0, read only where the view holds them.
  explicit FilterPixelReader(const image::PixelView& rows,
                             const std::vector<SharedImage>& others = NoOtherImages());
  // The same with no image 0: every read of it is outside (an evaluation with no image).
  explicit FilterPixelReader(const std::vector<SharedImage>& others);
  // The rows it exposes point into the reader itself.
  FilterPixelReader(const FilterPixelReader&) = delete;
  FilterPixelReader& operator=(const FilterPixelReader&) = delete;
  // Positions and image numbers are truncated toward zero; a position outside the image,
  // or a number that names no image, fails (0) without a message. Codes other than these
  // succeed and leave result alone. The rows are exposed to the executors, which read
  // them in place the same way.
  int Read(std::uint32_t code, const void* const* args, double* result, char* errorText) override;

 private:
  static const std::vector<SharedImage>& NoOtherImages();
  void AddOthers(const std::vector<SharedImage>& others);

  std::array<vm::PixelRows, vm::kMaxImages> images_;
  int count_ = 0;
};

// The pixel rows of a valid 24-bit image, as the executors read them.
vm::PixelRows RowsOfImage(const image::ImageBuffer& image);

}  // namespace pixmuta::filter
