// The common kind of PNM file, a binary pixmap of maxval 255, read straight into the
// image: its rows are the image's rows, top first and red first, so each is read from the
// file into its own place and turned about, with no copy of the file held beside the image.
// Every other file, and a header too long for the first piece read, goes the general way.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "image/file_handle.h"
#include "image/pnm_file.h"
#include "image/pnm_header.h"
#include "image/pnm_kind.h"

namespace pixmuta::image {
namespace {

constexpr std::size_t kFirstPiece = 4096;  // the bytes read before the header is known

// Red and blue of every pixel of a row exchanged.
void TurnAbout(std::uint8_t* row, std::size_t width) {
  for (std::size_t column = 0; column < width; ++column, row += 3) std::swap(row[0], row[2]);
}

}  // namespace

PnmOpening OpenPnmImage(const std::filesystem::path& path) {
  PnmOpening opening;
  FileHandle file = OpenForReading(path);
  if (!file) return opening;
  const std::int64_t length = FileLength(file.get());
  if (length < 0 || static_cast<std::uint64_t>(length) > kMaxImageBytes) return opening;
  std::array<std::uint8_t, kFirstPiece> piece;
  const std::size_t wanted = std::min<std::size_t>(kFirstPiece, std::size_t(length));
  const std::size_t got = ReadBytes(file.get(), piece.data(), wanted);
  PnmHeaderReader header;
  header.TakeAll(piece.data(), got);
  std::size_t start = header.length();
  const bool direct = got == wanted && header.status() == PnmHeaderReader::Status::kComplete &&
                      header.kind() == PnmKind::kP6 && header.maxval() == 255 && start < got;
  if (!direct) {
    file.reset();
    std::optional<PnmRaster> raster = ReadPnm(path);
    if (!raster) return opening;
    opening.readable = true;
    opening.reducedFromBits = PnmSampleBits(raster->maxval);
    opening.image = PnmToImage(std::move(*raster));
    return opening;
  }

  // As the general way does: every sample the header promises must be in the file, and a
  // header ended by CR LF has its raster after the LF.
  const std::uint64_t samples = PnmSampleCount(header);
  const std::uint64_t rasterSize = std::uint64_t(length) - start;
  if (samples > rasterSize) return opening;
  if (piece[start - 1] == '\r' && piece[start] == '\n' && rasterSize == samples + 1) ++start;
  opening.readable = true;
  opening.image = NewImage24(header.width(), header.height());
  if (!opening.image) return opening;

  ImageBuffer& image = *opening.image;
  const std::size_t width = std::size_t(header.width());
  const std::size_t height = std::size_t(header.height());
  const std::size_t rowBytes = 3 * width;
  const std::size_t stride = std::size_t(ImageStride(image));
  const std::uint8_t* pending = piece.data() + start;
  std::size_t pendingCount = got - start;
  for (std::size_t row = 0; row < height; ++row) {
    std::uint8_t* stored = image.data() + kHeadersSize + (height - 1 - row) * stride;
    const std::size_t taken = std::min(pendingCount, rowBytes);
    std::copy(pending, pending + taken, stored);
    pending += taken;
    pendingCount -= taken;
    if (ReadBytes(file.get(), stored + taken, rowBytes - taken) != rowBytes - taken) {
      opening.readable = false;  // the file grew shorter while it was read
      opening.image.reset();
      return opening;
    }
    TurnAbout(stored, width);
  }
  return opening;
}

}  // namespace pixmuta::image
