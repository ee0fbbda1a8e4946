#include "cli/batch_memory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/cli_text.h"
#include "image/image_buffer.h"
#include "image/jpeg_bounds.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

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
    case ClaimedImage::Format::kPng:
    case ClaimedImage::Format::kGif:
    case ClaimedImage::Format::kTiff:
    case ClaimedImage::Format::kWebp: return rgba;
#else
    case ClaimedImage::Format::kTiff: return rgba;        // at most one band, or a whole page
    case ClaimedImage::Format::kGif: return claim.width;  // one row of indices
    case ClaimedImage::Format::kWebp: return rgba;        // libwebp's BGRA image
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

namespace {

constexpr std::uint64_t kLargestSize = std::uint64_t(1) << 50;

#ifndef _WIN32
// "MemAvailable:  21866052 kB" of /proc/meminfo.
std::optional<std::uint64_t> MemAvailable() {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return std::nullopt;
  std::optional<std::uint64_t> bytes;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
      bytes = std::uint64_t(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(file);
  return bytes;
}
#endif

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
#ifdef _WIN32
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return std::uint64_t(status.ullAvailPhys);
#else
  if (const std::optional<std::uint64_t> available = MemAvailable()) return available;
#ifdef _SC_AVPHYS_PAGES
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) return std::uint64_t(pages) * std::uint64_t(pageSize);
#endif
  return std::nullopt;
#endif
}

std::uint64_t DefaultBatchBudget() {
  const std::optional<std::uint64_t> available = AvailableMemory();
  return available ? *available / 4 * 3 : UINT64_MAX;
}

std::optional<std::uint64_t> ParseMemorySize(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::uint64_t number = 0;
  const std::from_chars_result read = std::from_chars(begin, end, number);
  if (read.ec != std::errc() || read.ptr == begin) return std::nullopt;
  std::uint64_t unit = 1;
  if (read.ptr != end) {
    if (read.ptr + 1 != end) return std::nullopt;
    switch (*read.ptr) {
      case 'K':
      case 'k': unit = std::uint64_t(1) << 10; break;
      case 'M':
      case 'm': unit = std::uint64_t(1) << 20; break;
      case 'G':
      case 'g': unit = std::uint64_t(1) << 30; break;
      default: return std::nullopt;
    }
  }
  if (number == 0 || number > kLargestSize / unit) return std::nullopt;
  return number * unit;
}

}  // namespace pixmuta::cli
