#pragma once
// What an image file's header claims, read before the image is: its size in pixels and what
// its decoding holds beside the 24-bit image, so that a caller can tell how much memory
// opening it will take before it opens it. Only the headers are read, however large the
// file.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace pixmuta::image {

struct ClaimedImage {
  enum class Format { kBmp, kPnm, kPng, kJpeg, kGif, kTiff, kWebp };
  Format format = Format::kBmp;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint64_t fileBytes = 0;  // the whole file's length
  bool interlaced = false;      // PNG: Adam7, whose rows all arrive before any is complete
  // JPEG: a progressive file, or one whose first scan holds fewer components than the
  // frame, so that the decoder keeps every coefficient of the picture until the last scan.
  bool wholeCoefficients = false;
  // JPEG: the samples of all components, each at its own sampling, in whole blocks of
  // whole MCUs: how many coefficients the picture has.
  std::uint64_t componentSamples = 0;
};

// The claim of a BMP ("BM"), PPM/PGM ("P2", "P3", "P5", "P6"), PNG or JPEG file, known by its first
// bytes, and of a GIF (its first frame), TIFF (its first page) or WebP (its canvas); none for a
// file that cannot be read, of another format, or whose header is cut short or claims no size (a
// JPEG that leaves its height to a later marker).
std::optional<ClaimedImage> ReadClaimedImage(const std::filesystem::path& path);

}  // namespace pixmuta::image
