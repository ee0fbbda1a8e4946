#pragma once
// Work over every row of a large image split into bands, one to a thread, for the passes that
// touch each byte once (a copy, a swap of channels): memory moves faster from several cores
// than from one. Work smaller than kBandedBytes, or given one thread, runs on the caller's
// thread alone.

#include <cstddef>
#include <functional>

namespace pixmuta::image {

constexpr std::size_t kBandedBytes = std::size_t(4) << 20;

// Calls work(first, end) for bands of rows [first, end) that together cover 0 .. rows - 1
// once each, on up to threads threads (the caller's among them), and returns when all are
// done. Each band is at least minBytes of rows (bytesPerRow each), so small work is not
// split. A thread the system refuses leaves its band to the caller.
void ForEachRowBand(int rows, std::size_t bytesPerRow, int threads,
                    const std::function<void(int first, int end)>& work,
                    std::size_t minBytes = kBandedBytes);

}  // namespace pixmuta::image
