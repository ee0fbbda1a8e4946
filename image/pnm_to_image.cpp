/*
 * Turns a parsed PNM raster into a 24-bit image whose rows are stored bottom-up with blue first.
 * PnmToImage checks the kind and size, allocates the image and hands it to one of two fillers.
 * Text has to be read sample by sample, since a number's place depends on those before it, while
 * binary samples are converted a row at a time through a scratch row. Both fillers find their
 * target through StoredRow.
 */
#include <cstdint>
#include <new>
#include <vector>

#include "image/pnm_binary_samples.h"
#include "image/pnm_file.h"
#include "image/pnm_kind.h"
#include "image/pnm_samples.h"

namespace pixmuta::image {

namespace {

// The file's first row is the top of the image: the last stored row.
std::uint8_t* StoredRow(ImageBuffer& image, std::uint64_t fileRow, std::uint64_t height) {
  const std::uint64_t stride = static_cast<std::uint64_t>(ImageStride(image));
  // With height 4, file row 0 lands in stored row 3 and file row 3 in stored row 0. fileRow has to
  // be below height, or the unsigned subtraction wraps.
  return image.data() + kHeadersSize + (height - 1 - fileRow) * stride;
}

void FillFromText(const PnmRaster& raster, bool colour, ImageBuffer& image) {
  const std::uint64_t width = static_cast<std::uint64_t>(raster.width);
  const std::uint64_t height = static_cast<std::uint64_t>(raster.height);
  SampleReader samples(raster.raster, true, raster.maxval);
  for (std::uint64_t row = 0; row < height; ++row) {
    std::uint8_t* pixel = StoredRow(image, row, height);
    for (std::uint64_t column = 0; column < width; ++column, pixel += 3) {
      if (colour) {
        // The text holds red, green, blue, and each call moves the reader on, so these three calls
        // must keep their order.
        pixel[2] = samples.Next();
        pixel[1] = samples.Next();
        pixel[0] = samples.Next();
      } else {
        pixel[0] = pixel[1] = pixel[2] = samples.Next();
      }
    }
  }
}

// A row at a time: the row's samples converted together, then laid out blue, green, red.
bool FillFromBinary(const PnmRaster& raster, bool colour, ImageBuffer& image) {
  const std::uint64_t width = static_cast<std::uint64_t>(raster.width);
  const std::uint64_t height = static_cast<std::uint64_t>(raster.height);
  const std::size_t perRow = static_cast<std::size_t>(width * (colour ? 3 : 1));
  BinarySamples samples(raster.raster, raster.maxval);
  std::vector<std::uint8_t> levels;
  try {
    levels.resize(perRow);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::uint64_t row = 0; row < height; ++row) {
    // The start is an index in samples: row 2 of a colour image 4 pixels wide begins at 2 * 12 =
    // 24.
    samples.Convert(row * perRow, perRow, levels.data());
    std::uint8_t* pixel = StoredRow(image, row, height);
    const std::uint8_t* level = levels.data();
    if (colour) {
      for (std::size_t column = 0; column < width; ++column, pixel += 3, level += 3) {
        pixel[0] = level[2];
        pixel[1] = level[1];
        pixel[2] = level[0];
      }
    } else {
      for (std::size_t column = 0; column < width; ++column, pixel += 3) {
        pixel[0] = pixel[1] = pixel[2] = level[column];
      }
    }
  }
  return true;
}

}  // namespace

int PnmSampleBits(std::int32_t maxval) {
  if (maxval <= 255) return 0;
  // Counts the bits maxval needs: 256 gives 9, 1023 gives 10, 65535 gives 16. The bound of 31
  // keeps the shift valid for the largest int32.
  int bits = 0;
  while (bits < 31 && (maxval >> bits) != 0) ++bits;
  return bits;
}

ImagePtr PnmToImage(PnmRaster raster) {
  const PnmKind kind = PnmKindOf(raster.kind[0], raster.kind[1]);
  // The fillers cast both sizes to unsigned, where a negative one would turn into a huge count, so
  // it is turned away here.
  if (kind == PnmKind::kUnknown || raster.width <= 0 || raster.height <= 0) return nullptr;
  ImagePtr image = NewImage24(raster.width, raster.height);
  if (!image) return nullptr;
  if (IsPlainText(kind)) {
    FillFromText(raster, IsColour(kind), *image);
  } else if (!FillFromBinary(raster, IsColour(kind), *image)) {
    return nullptr;
  }
  return image;
}

}  // namespace pixmuta::image
