#pragma once
// How much memory filtering one INPUT of a batch takes at its peak, told from its header
// before it is opened.

#include <cstdint>
#include <optional>
#include <string>

#include "image/claimed_size.h"

namespace pixmuta::cli {

// What one job holds besides its image: its copy of the machine, the decoders' own tables,
// a few rows.
constexpr std::uint64_t kJobOverheadBytes = 8u << 20;

// The larger of two moments: while the file is decoded (its bytes, the 24-bit image and
// the decoder's working set) and while it is filtered and encoded (the image and its
// backup copy, or the image and the encoded output). A file whose header claims no size
// that can be read (or one that the readers refuse before allocating, beyond the largest
// image) needs its bytes alone.
std::uint64_t JobMemoryNeed(const std::optional<image::ClaimedImage>& claim,
                            std::uint64_t fileBytes);

// The same for the file argument names (UTF-8), its header read here.
std::uint64_t InputMemoryNeed(const std::string& argument);

}  // namespace pixmuta::cli
