#include "cli/batch_job_memory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/cli_text.h"
#include "image/image_buffer.h"
#include "image/jpeg_bounds.h"

namespace pixmuta::cli {
namespace {

using image::ClaimedImage;

std::uint64_t Image24Bytes(const ClaimedImage& claim) {
  return (3 * claim.width + 3) / 4 * 4 * claim.height + image::kHeadersSize;
}

// What the decoder holds beside the 24-bit image it fills.
std::uint64_t DecoderWorkingSet(const ClaimedImage& claim, std::uint64_t imageBytes) {
  const std::uint64_t rgba = 4 * claim.width * claim.height;
  switch (claim.format) {
    case ClaimedImage::Format::kBmp:
    case ClaimedImage::Format::kPnm: return 0;  // the file's bytes, counted already
    case ClaimedImage::Format::kJpeg: {
      // Every coefficient (two bytes) of a progressive or component-by-component file, up
      // to the reader's cap; an EXIF orientation then turns the image into a second one.
      const std::uint64_t coefficients =
          claim.wholeCoefficients
              ? std::min(2 * claim.componentSamples, image::kMostJpegLibraryMemory)
              : 0;
      return std::max(coefficients, imageBytes);
    }
#ifdef _WIN32
    // The Windows Imaging Component's frame at 32 bits.
    case ClaimedImage::Format::kPng: return rgba;
#else
    case ClaimedImage::Format::kPng:
      // Rows, of every pass of an interlaced image too, go straight into the image.
      return 8 * claim.width;
#endif
  }
  return rgba;
}

}  // namespace

std::uint64_t JobMemoryNeed(const std::optional<ClaimedImage>& claim, std::uint64_t fileBytes) {
  // Sides of up to 2^32 keep every product below in 64 bits.
  if (!claim || claim->width > UINT32_MAX || claim->height > UINT32_MAX) {
    return fileBytes + kJobOverheadBytes;
  }
  const std::uint64_t imageBytes = Image24Bytes(*claim);
  if (imageBytes > image::kMaxImageBytes) return fileBytes + kJobOverheadBytes;
  const std::uint64_t decoding = fileBytes + imageBytes + DecoderWorkingSet(*claim, imageBytes);
  const std::uint64_t filtering = 2 * imageBytes;
  return std::max(decoding, filtering) + kJobOverheadBytes;
}

std::uint64_t InputMemoryNeed(const std::string& argument) {
  const std::filesystem::path path = PathArgument(argument);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  const std::uint64_t fileBytes = error ? 0 : std::uint64_t(size);
  return JobMemoryNeed(image::ReadClaimedImage(path), fileBytes);
}

}  // namespace pixmuta::cli
