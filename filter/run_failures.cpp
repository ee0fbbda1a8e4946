/*
 * Keeps one entry per image row and adds them up at the end. Reset sizes the table, BeginRow
 * clears a row's entry, Record fills it, and Total reads them all once the run is over. Rows
 * outside the table are ignored.
 */
#include "filter/run_failures.h"

namespace pixmuta::filter {

void RunFailures::Reset(int height) { rows_.assign(height > 0 ? std::size_t(height) : 0, Row{}); }

void RunFailures::BeginRow(int y) {
  if (y >= 0 && std::size_t(y) < rows_.size()) {
    Row& row = rows_[std::size_t(y)];
    row.pixels = 0;
    row.lastX = -1;
    row.x = -1;
    row.channel = -1;
    row.message.clear();
  }
}

void RunFailures::Record(int x, int y, int channel, const char* message) {
  if (y < 0 || std::size_t(y) >= rows_.size()) return;
  Row& row = rows_[std::size_t(y)];
  // Relies on a pixel's channels being recorded one after another. Failures at x 4 red, x 4 blue
  // and x 9 green count 2 pixels, with x 4 and channel 0 kept as the first.
  if (row.lastX == x) return;
  row.lastX = x;
  if (row.pixels++ == 0) {
    row.x = x;
    row.channel = channel;
    row.message = message != nullptr ? message : "";
  }
}

RunFailure RunFailures::Total() const {
  RunFailure total;
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Row& row = rows_[y];
    if (row.pixels == 0) continue;
    if (total.pixels == 0) {
      total.x = row.x;
      total.y = static_cast<int>(y);
      total.channel = row.channel;
      total.message = row.message;
    }
    total.pixels += row.pixels;
  }
  return total;
}

}  // namespace pixmuta::filter
