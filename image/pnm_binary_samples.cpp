/*
 * Turns stored samples into 8-bit levels by lookup: the constructor settles the sample width and
 * fills the table, and Convert only reads them. The raster is held by reference and its samples
 * are counted once, so it must outlive the object and keep its size.
 */
#include "image/pnm_binary_samples.h"

#include <algorithm>
#include <cstring>

#include "image/pnm_samples.h"

namespace pixmuta::image {

BinarySamples::BinarySamples(const std::vector<std::uint8_t>& raster, std::int32_t maxval)
    : raster_(raster) {
  const std::uint32_t top = maxval > 0 ? static_cast<std::uint32_t>(maxval) : 255u;
  wide_ = SampleWidth(static_cast<std::int32_t>(top)) == 2;
  identity_ = top == 255;
  available_ = wide_ ? raster.size() / 2 : raster.size();
  level_.resize(wide_ ? 65536 : 256);
  for (std::uint32_t value = 0; value < level_.size(); ++value) {
    const std::uint32_t v = std::min(value, top);
    // Adding top / 2 rounds to nearest: with maxval 1023, 512 gives 131071 / 1023 = 128. Values
    // above maxval count as maxval, giving 255.
    level_[value] = static_cast<std::uint8_t>((v * 255u + top / 2) / top);
  }
}

void BinarySamples::Convert(std::uint64_t first, std::size_t count, std::uint8_t* out) const {
  std::size_t whole = 0;
  if (first < available_) {
    whole = static_cast<std::size_t>(std::min<std::uint64_t>(count, available_ - first));
  }
  // Pointers into the raster are formed only where it holds the samples.
  if (whole > 0) {
    const std::uint8_t* level = level_.data();
    if (wide_) {
      const std::uint8_t* in = raster_.data() + first * 2;
      for (std::size_t i = 0; i < whole; ++i) out[i] = level[(in[2 * i] << 8) | in[2 * i + 1]];
    } else if (identity_) {
      std::memcpy(out, raster_.data() + first, whole);
    } else {
      const std::uint8_t* in = raster_.data() + first;
      for (std::size_t i = 0; i < whole; ++i) out[i] = level[in[i]];
    }
  }
  // level_[0] is 0 for every maxval.
  std::memset(out + whole, level_[0], count - whole);
}

}  // namespace pixmuta::image
