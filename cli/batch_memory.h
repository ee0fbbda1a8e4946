#pragma once
// The memory of a batch: how much filtering one INPUT takes at its peak, told from its
// header before it is opened; the memory this machine has free, and the share of it a batch
// takes when --memory does not say.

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

// What the system says can be given to programs now without swapping: MemAvailable of
// /proc/meminfo on Linux (else the free pages sysconf counts), the available physical
// memory GlobalMemoryStatusEx tells on Windows; none when it does not say.
std::optional<std::uint64_t> AvailableMemory();

// A batch's default budget: three quarters of the memory available when it starts, or no
// limit when the system does not say.
std::uint64_t DefaultBatchBudget();

// "SIZE" of --memory: a whole number of bytes, or of K, M or G (1024, 1024^2, 1024^3
// bytes; the letter in either case); more than 0 and at most 2^50 bytes.
std::optional<std::uint64_t> ParseMemorySize(const std::string& text);

}  // namespace pixmuta::cli
