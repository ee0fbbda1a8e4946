#pragma once
// The row conversions (row_convert.h) are built twice where the compiler and the processor
// allow it (GCC on x86-64, outside Windows): for the x86-64 baseline and for x86-64-v3, whose
// byte shuffles swap a row's channels many pixels at a time. The public functions take the
// wide build once the processor is seen to have it; both builds are here for the tests that
// hold one against the other. Where the wide build is not made, its names run the baseline.

#include <cstddef>
#include <cstdint>

namespace pixmuta::image {

bool HasWideRows();

namespace baseline_rows {
void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels);
void BgrFromGrey(const std::uint8_t* grey, std::uint8_t* out, std::size_t pixels);
std::size_t GreyFromBgr(const std::uint8_t* in, std::uint8_t* grey, std::size_t pixels);
void BgrFromPlanes(const std::uint8_t* blue, const std::uint8_t* green, const std::uint8_t* red,
                   std::uint8_t* out, std::size_t pixels);
void PlanesFromBgr(const std::uint8_t* in, double* blue, double* green, double* red,
                   std::size_t pixels);
void BgrFromResults(const double* blue, const double* green, const double* red, std::uint8_t* out,
                    std::size_t pixels);
}  // namespace baseline_rows

namespace wide_rows {
void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels);
void BgrFromGrey(const std::uint8_t* grey, std::uint8_t* out, std::size_t pixels);
std::size_t GreyFromBgr(const std::uint8_t* in, std::uint8_t* grey, std::size_t pixels);
void BgrFromPlanes(const std::uint8_t* blue, const std::uint8_t* green, const std::uint8_t* red,
                   std::uint8_t* out, std::size_t pixels);
void PlanesFromBgr(const std::uint8_t* in, double* blue, double* green, double* red,
                   std::size_t pixels);
void BgrFromResults(const double* blue, const double* green, const double* red, std::uint8_t* out,
                    std::size_t pixels);
}  // namespace wide_rows

}  // namespace pixmuta::image
