#include "image/row_convert.h"

#include "image/row_builds.h"

// Built twice (row_builds.h): in row_convert_wide.cpp for x86-64-v3 from here on.
#ifdef PIXMUTA_WIDE_ROW_BUILD
#pragma GCC target("arch=x86-64-v3")
#define PIXMUTA_ROW_LOOPS wide_rows
#else
#define PIXMUTA_ROW_LOOPS baseline_rows
#endif

namespace pixmuta::image::PIXMUTA_ROW_LOOPS {

void SwapRedAndBlue(const std::uint8_t* __restrict in, std::uint8_t* __restrict out,
                    std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    out[3 * i] = in[3 * i + 2];
    out[3 * i + 1] = in[3 * i + 1];
    out[3 * i + 2] = in[3 * i];
  }
}

void BgrFromGrey(const std::uint8_t* __restrict grey, std::uint8_t* __restrict out,
                 std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    out[3 * i] = grey[i];
    out[3 * i + 1] = grey[i];
    out[3 * i + 2] = grey[i];
  }
}

std::size_t GreyFromBgr(const std::uint8_t* __restrict in, std::uint8_t* __restrict grey,
                        std::size_t pixels) {
  // Whole runs are written first and checked after, so that the loops hold no early exit.
  constexpr std::size_t kRun = 64;
  for (std::size_t first = 0; first < pixels; first += kRun) {
    const std::size_t count = pixels - first < kRun ? pixels - first : kRun;
    const std::uint8_t* p = in + 3 * first;
    unsigned differs = 0;
    for (std::size_t i = 0; i < count; ++i) {
      grey[first + i] = p[3 * i];
      differs |= unsigned(p[3 * i] ^ p[3 * i + 1]) | unsigned(p[3 * i + 1] ^ p[3 * i + 2]);
    }
    if (differs == 0) continue;
    for (std::size_t i = 0; i < count; ++i) {
      if (p[3 * i] != p[3 * i + 1] || p[3 * i + 1] != p[3 * i + 2]) return first + i;
    }
  }
  return pixels;
}

void BgrFromPlanes(const std::uint8_t* __restrict blue, const std::uint8_t* __restrict green,
                   const std::uint8_t* __restrict red, std::uint8_t* __restrict out,
                   std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    out[3 * i] = blue[i];
    out[3 * i + 1] = green[i];
    out[3 * i + 2] = red[i];
  }
}

void PlanesFromBgr(const std::uint8_t* __restrict in, double* __restrict blue,
                   double* __restrict green, double* __restrict red, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    blue[i] = in[3 * i];
    green[i] = in[3 * i + 1];
    red[i] = in[3 * i + 2];
  }
}

namespace {

// Without branches, so that a loop of them runs on vectors.
inline std::uint8_t ResultByte(double v) {
  const double low = v >= 0.0 ? v : 0.0;  // not-a-number fails the comparison too
  const double clamped = low > 255.0 ? 255.0 : low;
  return static_cast<std::uint8_t>(static_cast<int>(clamped));
}

}  // namespace

void BgrFromResults(const double* __restrict blue, const double* __restrict green,
                    const double* __restrict red, std::uint8_t* __restrict out,
                    std::size_t pixels) {
  // A run of each channel's bytes first, each a loop on vectors, then laid out as pixels.
  constexpr std::size_t kRun = 256;
  alignas(32) std::uint8_t bytes[3][kRun];
  for (std::size_t first = 0; first < pixels; first += kRun) {
    const std::size_t count = pixels - first < kRun ? pixels - first : kRun;
    for (std::size_t i = 0; i < count; ++i) bytes[0][i] = ResultByte(blue[first + i]);
    for (std::size_t i = 0; i < count; ++i) bytes[1][i] = ResultByte(green[first + i]);
    for (std::size_t i = 0; i < count; ++i) bytes[2][i] = ResultByte(red[first + i]);
    BgrFromPlanes(bytes[0], bytes[1], bytes[2], out + 3 * first, count);
  }
}

}  // namespace pixmuta::image::PIXMUTA_ROW_LOOPS

#ifndef PIXMUTA_WIDE_ROW_BUILD
namespace pixmuta::image {
namespace {

#if PIXMUTA_WIDE_LANES
bool ProcessorHasWideRows() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("x86-64-v3");
}
#else
bool ProcessorHasWideRows() { return false; }
#endif

const bool kWideRowsRun = ProcessorHasWideRows();

}  // namespace

#if !PIXMUTA_WIDE_LANES
namespace wide_rows {
void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
  baseline_rows::SwapRedAndBlue(in, out, pixels);
}
void BgrFromGrey(const std::uint8_t* grey, std::uint8_t* out, std::size_t pixels) {
  baseline_rows::BgrFromGrey(grey, out, pixels);
}
std::size_t GreyFromBgr(const std::uint8_t* in, std::uint8_t* grey, std::size_t pixels) {
  return baseline_rows::GreyFromBgr(in, grey, pixels);
}
void BgrFromPlanes(const std::uint8_t* blue, const std::uint8_t* green, const std::uint8_t* red,
                   std::uint8_t* out, std::size_t pixels) {
  baseline_rows::BgrFromPlanes(blue, green, red, out, pixels);
}
void PlanesFromBgr(const std::uint8_t* in, double* blue, double* green, double* red,
                   std::size_t pixels) {
  baseline_rows::PlanesFromBgr(in, blue, green, red, pixels);
}
void BgrFromResults(const double* blue, const double* green, const double* red, std::uint8_t* out,
                    std::size_t pixels) {
  baseline_rows::BgrFromResults(blue, green, red, out, pixels);
}
}  // namespace wide_rows
#endif

bool HasWideRows() { return kWideRowsRun; }

void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
  if (kWideRowsRun) return wide_rows::SwapRedAndBlue(in, out, pixels);
  baseline_rows::SwapRedAndBlue(in, out, pixels);
}

void BgrFromGrey(const std::uint8_t* grey, std::uint8_t* out, std::size_t pixels) {
  if (kWideRowsRun) return wide_rows::BgrFromGrey(grey, out, pixels);
  baseline_rows::BgrFromGrey(grey, out, pixels);
}

std::size_t GreyFromBgr(const std::uint8_t* in, std::uint8_t* grey, std::size_t pixels) {
  if (kWideRowsRun) return wide_rows::GreyFromBgr(in, grey, pixels);
  return baseline_rows::GreyFromBgr(in, grey, pixels);
}

void BgrFromPlanes(const std::uint8_t* blue, const std::uint8_t* green, const std::uint8_t* red,
                   std::uint8_t* out, std::size_t pixels) {
  if (kWideRowsRun) return wide_rows::BgrFromPlanes(blue, green, red, out, pixels);
  baseline_rows::BgrFromPlanes(blue, green, red, out, pixels);
}

void PlanesFromBgr(const std::uint8_t* in, double* blue, double* green, double* red,
                   std::size_t pixels) {
  if (kWideRowsRun) return wide_rows::PlanesFromBgr(in, blue, green, red, pixels);
  baseline_rows::PlanesFromBgr(in, blue, green, red, pixels);
}

void BgrFromResults(const double* blue, const double* green, const double* red, std::uint8_t* out,
                    std::size_t pixels) {
  if (kWideRowsRun) return wide_rows::BgrFromResults(blue, green, red, out, pixels);
  baseline_rows::BgrFromResults(blue, green, red, out, pixels);
}

}  // namespace pixmuta::image
#endif
