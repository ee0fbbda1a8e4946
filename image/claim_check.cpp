#include "image/claim_check.h"

namespace pixmuta::image {
namespace {

constexpr std::uint64_t kMostInflation = 1100;
constexpr std::uint64_t kHeaderAllowance = 1024;

}  // namespace

bool FileCanHoldPixels(std::uint64_t fileSize, std::uint64_t width, std::uint64_t height,
                       int bitsPerPixel) {
  // Beyond these no file or image goes; within them the products below fit in 64 bits.
  if (width >= (std::uint64_t(1) << 32) || bitsPerPixel < 0 || bitsPerPixel > 64) return false;
  if (fileSize >= (std::uint64_t(1) << 40)) return true;
  // The packed bytes, width * height * bitsPerPixel / 8 rounded down, within the bound: the
  // product of all three would not always fit in 64 bits, so the bound is divided instead.
  const std::uint64_t mostBits = (fileSize + kHeaderAllowance) * kMostInflation * 8 + 7;
  const std::uint64_t bitsPerRow = width * std::uint64_t(bitsPerPixel);
  return height == 0 || bitsPerRow <= mostBits / height;
}

std::string TooShortForImage(std::uint64_t width, std::uint64_t height) {
  return "the file is too short for a " + std::to_string(width) + " x " + std::to_string(height) +
         " image";
}

}  // namespace pixmuta::image
