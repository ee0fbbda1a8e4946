#pragma once
// Whether a file can hold the image its header claims, judged before anything of that size
// is allocated: a few bytes must not be able to ask for gigabytes.

#include <cstdint>
#include <string>

namespace pixmuta::image {

// Deflate packs at most about 1032 bytes into one, so pixels packed at bitsPerPixel bits
// that take this much more than the whole file cannot be in it. A format whose own rule is
// not known is judged at 1 bit a pixel, the tightest any image stores its pixels, compressed
// as tightly as deflate compresses.
bool FileCanHoldPixels(std::uint64_t fileSize, std::uint64_t width, std::uint64_t height,
                       int bitsPerPixel);

// Why such a claim is refused: "the file is too short for a 26000 x 26000 image".
std::string TooShortForImage(std::uint64_t width, std::uint64_t height);

}  // namespace pixmuta::image
