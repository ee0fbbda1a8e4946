#pragma once
// The memory this machine has free for a batch, and the share of it a batch takes when
// --memory does not say.

#include <cstdint>
#include <optional>
#include <string>

namespace pixmuta::cli {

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
