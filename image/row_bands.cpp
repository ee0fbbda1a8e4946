#include "image/row_bands.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace pixmuta::image {

void ForEachRowBand(int rows, std::size_t bytesPerRow, int threads,
                    const std::function<void(int first, int end)>& work, std::size_t minBytes) {
  if (rows <= 0) return;
  const std::size_t total = std::size_t(rows) * bytesPerRow;
  const std::size_t most = minBytes == 0 ? std::size_t(rows) : total / minBytes;
  const int bands = int(std::max<std::size_t>(
      1, std::min({std::size_t(std::max(threads, 1)), std::size_t(rows), most})));
  if (bands == 1) {
    work(0, rows);
    return;
  }
  const auto bandStart = [rows, bands](int band) { return int(std::int64_t(rows) * band / bands); };
  std::vector<std::thread> helpers;
  std::vector<int> leftOver;
  helpers.reserve(std::size_t(bands - 1));
  leftOver.reserve(std::size_t(bands - 1));
  for (int band = 1; band < bands; ++band) {
    try {
      helpers.emplace_back(work, bandStart(band), bandStart(band + 1));
    } catch (const std::system_error&) {
      leftOver.push_back(band);
    }
  }
  work(0, bandStart(1));
  for (const int band : leftOver) work(bandStart(band), bandStart(band + 1));
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace pixmuta::image
