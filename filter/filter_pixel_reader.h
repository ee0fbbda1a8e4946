#pragma once
// The PixelReader of a filter run: R(x, y), G(x, y) and B(x, y) read the backup image, the
// pixels as they were when the run started.

#include <cstdint>

#include "image/image_buffer.h"
#include "image/pixel_view.h"
#include "vm/exec_code.h"
#include "vm/op_codes.h"

namespace pixmuta::filter {

using vm::kBluePixelCode;
using vm::kGreenPixelCode;
using vm::kRedPixelCode;

class FilterPixelReader final : public vm::PixelReader {
 public:
  // source must have valid 24-bit pixel rows and outlive the reader.
  explicit FilterPixelReader(const image::ImageBuffer& source);
  // The rows of a view, read only where the view holds them.
  explicit FilterPixelReader(const image::PixelView& rows);
  // Positions are truncated toward zero; a position outside the image fails (0) without a
  // message. Codes other than R, G and B succeed and leave result alone. The rows are
  // exposed to the executors, which read them in place the same way.
  int Read(std::uint32_t code, const void* const* args, double* result, char* errorText) override;

 private:
  image::PixelView rows_;
};

}  // namespace pixmuta::filter
