#pragma once
// The byte conversions of whole rows between the image's pixels (blue, green, red) and the
// files' samples: plain loops over a row, which the compiler runs on vectors. in and out
// never overlap.

#include <cstddef>
#include <cstdint>

namespace pixmuta::image {

// Three bytes a pixel with the first and the third swapped: red, green, blue to blue, green,
// red, and back.
void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels);

// One grey level a pixel to blue, green and red all equal to it.
void BgrFromGrey(const std::uint8_t* grey, std::uint8_t* out, std::size_t pixels);

// Blue, green, red to one grey level a pixel, as far as the pixels are grey (blue, green and
// red equal): the count of leading grey pixels written, pixels when every one is.
std::size_t GreyFromBgr(const std::uint8_t* in, std::uint8_t* grey, std::size_t pixels);

// Three planes of bytes, one a channel, laid out as pixels: blue, green, red.
void BgrFromPlanes(const std::uint8_t* blue, const std::uint8_t* green, const std::uint8_t* red,
                   std::uint8_t* out, std::size_t pixels);

// Three planes of channel results, one a channel, laid out as pixels (blue, green, red),
// each result made its byte: not-a-number and below 0 give 0, above 255 gives 255, the
// rest is truncated toward zero (254.9 gives 254).
void BgrFromResults(const double* blue, const double* green, const double* red, std::uint8_t* out,
                    std::size_t pixels);

// Pixels (blue, green, red) split into three planes of numbers, one a channel.
void PlanesFromBgr(const std::uint8_t* in, double* blue, double* green, double* red,
                   std::size_t pixels);

}  // namespace pixmuta::image
