#include <cstdint>
#include <new>
#include <vector>

#include "image/file_handle.h"
#include "image/pnm_file.h"
#include "image/pnm_header.h"
#include "image/pnm_kind.h"
#include "image/pnm_samples.h"

namespace pixmuta::image {

namespace {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  FileHandle file = OpenForReading(path);
  if (!file) return false;
  const std::int64_t length = FileLength(file.get());
  if (length < 0 || static_cast<std::uint64_t>(length) > kMaxImageBytes) return false;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return false;
  }
  bytes.resize(ReadBytes(file.get(), bytes.data(), bytes.size()));
  return true;
}

}  // namespace

std::optional<PnmRaster> ReadPnm(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return std::nullopt;
  PnmHeaderReader header;
  header.TakeAll(bytes.data(), bytes.size());
  if (header.status() != PnmHeaderReader::Status::kComplete) return std::nullopt;
  PnmRaster result;
  result.kind[0] = header.kindLetter();
  result.kind[1] = header.kindDigit();
  result.width = header.width();
  result.height = header.height();
  result.maxval = header.maxval();
  const PnmKind kind = header.kind();
  std::size_t start = header.length();

  // A file must hold every sample its header promises: this is known before any image is
  // allocated, so that a few bytes of header cannot ask for gigabytes.
  const std::uint64_t samples = PnmSampleCount(header);
  const std::size_t rasterSize = bytes.size() - start;
  if (IsPlainText(kind)) {
    if (CountPlainSamples(bytes.data() + start, rasterSize, samples) < samples) return std::nullopt;
  } else {
    const std::uint64_t width = SampleWidth(result.maxval);
    if (samples > rasterSize / width) return std::nullopt;
    // A header ended by CR LF, as written on Windows, has its raster after the LF.
    if (bytes[start - 1] == '\r' && bytes[start] == '\n' && rasterSize == samples * width + 1) {
      ++start;
    }
  }

  // The raster is what follows the header; the file's bytes are reused for it.
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  result.raster = std::move(bytes);
  return result;
}

}  // namespace pixmuta::image
