// PPM and PGM files read from their bytes. The common kind, a binary pixmap of maxval 255,
// goes straight from its bytes to the sink's rows: they are the image's rows, top first and
// red first, so each is copied and turned about. Every other file goes through a PnmRaster.

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "image/messages.h"
#include "image/pnm_binary_samples.h"
#include "image/pnm_file.h"
#include "image/pnm_header.h"
#include "image/pnm_kind.h"
#include "image/pnm_samples.h"

namespace pixmuta::image {

namespace {

void FillFromText(const PnmRaster& raster, bool colour, RowSink& sink) {
  const std::uint64_t width = static_cast<std::uint64_t>(raster.width);
  const std::uint64_t height = static_cast<std::uint64_t>(raster.height);
  SampleReader samples(raster.raster, true, raster.maxval);
  for (std::uint64_t row = 0; row < height; ++row) {
    std::uint8_t* pixel = sink.Row(std::int64_t(row));
    for (std::uint64_t column = 0; column < width; ++column, pixel += 3) {
      if (colour) {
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
bool FillFromBinary(const PnmRaster& raster, bool colour, RowSink& sink) {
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
    samples.Convert(row * perRow, perRow, levels.data());
    std::uint8_t* pixel = sink.Row(std::int64_t(row));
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

// The raster's samples as the sink's rows; false when memory is short.
bool FillRows(const PnmRaster& raster, RowSink& sink) {
  const PnmKind kind = PnmKindOf(raster.kind[0], raster.kind[1]);
  if (kind == PnmKind::kUnknown || raster.width <= 0 || raster.height <= 0) return false;
  if (!sink.Begin(raster.width, raster.height)) return false;
  if (IsPlainText(kind)) {
    FillFromText(raster, IsColour(kind), sink);
    return true;
  }
  return FillFromBinary(raster, IsColour(kind), sink);
}

// Where a header's raster begins: after it, or for a binary file whose header ended in CR LF
// and whose bytes hold one byte more than its samples, after the LF. 0 when the bytes hold
// fewer samples than the header promises: this is known before any image is allocated, so
// that a few bytes of header cannot ask for gigabytes.
std::size_t RasterStart(const PnmHeaderReader& header, const std::uint8_t* bytes,
                        std::size_t count) {
  std::size_t start = header.length();
  const std::uint64_t samples = PnmSampleCount(header);
  const std::size_t rasterSize = count - start;
  if (IsPlainText(header.kind())) {
    return CountPlainSamples(bytes + start, rasterSize, samples) < samples ? 0 : start;
  }
  const std::uint64_t width = SampleWidth(header.maxval());
  if (samples > rasterSize / width) return 0;
  if (bytes[start - 1] == '\r' && bytes[start] == '\n' && rasterSize == samples * width + 1) {
    ++start;
  }
  return start;
}

// A binary pixmap of maxval 255, copied row by row into the sink.
bool CopyDirect(const PnmHeaderReader& header, const std::uint8_t* raster, RowSink& sink) {
  if (!sink.Begin(header.width(), header.height())) return false;
  const std::size_t width = std::size_t(header.width());
  const std::size_t rowBytes = 3 * width;
  for (std::int64_t row = 0; row < header.height(); ++row, raster += rowBytes) {
    std::uint8_t* pixel = sink.Row(row);
    std::copy(raster, raster + rowBytes, pixel);
    for (std::size_t column = 0; column < width; ++column, pixel += 3) {
      std::swap(pixel[0], pixel[2]);
    }
  }
  return true;
}

}  // namespace

bool IsPnmData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 2 &&
         PnmKindOf(static_cast<char>(bytes[0]), static_cast<char>(bytes[1])) != PnmKind::kUnknown;
}

std::optional<PnmRaster> ReadPnmBytes(std::vector<std::uint8_t> bytes) {
  PnmHeaderReader header;
  header.TakeAll(bytes.data(), bytes.size());
  if (header.status() != PnmHeaderReader::Status::kComplete) return std::nullopt;
  const std::size_t start = RasterStart(header, bytes.data(), bytes.size());
  if (start == 0) return std::nullopt;
  PnmRaster result;
  result.kind[0] = header.kindLetter();
  result.kind[1] = header.kindDigit();
  result.width = header.width();
  result.height = header.height();
  result.maxval = header.maxval();
  // The raster is what follows the header; the file's bytes are reused for it.
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  result.raster = std::move(bytes);
  return result;
}

int PnmSampleBits(std::int32_t maxval) {
  if (maxval <= 255) return 0;
  int bits = 0;
  while (bits < 31 && (maxval >> bits) != 0) ++bits;
  return bits;
}

ImagePtr PnmToImage(PnmRaster raster) {
  ImageSink sink;
  if (!FillRows(raster, sink)) return nullptr;
  return sink.Take();
}

DecodeResult DecodePnm(ByteSource& source, RowSink& sink) {
  DecodeResult result;
  result.message = kCannotOpenMessage;
  PnmHeaderReader header;
  header.TakeAll(source.data(), source.size());
  if (header.status() != PnmHeaderReader::Status::kComplete) return result;
  if (header.kind() == PnmKind::kP6 && header.maxval() == 255) {
    const std::size_t start = RasterStart(header, source.data(), source.size());
    if (start == 0) return result;
    result.ok = CopyDirect(header, source.data() + start, sink);
  } else {
    std::optional<PnmRaster> raster;
    try {
      raster = ReadPnmBytes(source.Take());
    } catch (const std::bad_alloc&) {
      return result;
    }
    if (!raster) return result;
    result.losses.reducedFromBits = PnmSampleBits(raster->maxval);
    result.ok = FillRows(*raster, sink);
  }
  if (result.ok) {
    result.message = nullptr;
  } else {
    result.message = kOutOfMemoryMessage;
    result.outOfMemory = true;
    result.losses = ImageLosses{};
  }
  return result;
}

}  // namespace pixmuta::image
