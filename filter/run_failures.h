#pragma once
// The pixels whose evaluation failed in a filter run, row by row, for a caller that wants
// to tell them (the run itself still writes 0 for a failed channel). Each row's entry is
// rewritten whenever the row is filtered, so a row filtered again counts once, and rows
// filtered side by side each write their own entry.

#include <cstdint>
#include <string>
#include <vector>

namespace pixmuta::filter {

struct RunFailure {
  std::int64_t pixels = 0;  // pixels with at least one failed channel
  int x = -1, y = -1;       // the first of them in the order of the serial run
  int channel = -1;         // its first failed channel (0 red, 1 green, 2 blue)
  std::string message;      // that channel's message (Shift-JIS); may be empty
};

class RunFailures {
 public:
  // Room for an image of height rows, every row without failures. Called before the run.
  void Reset(int height);
  // Called by the run: row y starts again; a pixel of row y failed in channel.
  void BeginRow(int y);
  void Record(int x, int y, int channel, const char* message);
  // After the run: the sum over the rows and the first failure of the first row with one.
  RunFailure Total() const;

 private:
  struct Row {
    std::int64_t pixels = 0;
    int lastX = -1;  // the pixel counted last, so that a second channel does not count it again
    int x = -1, channel = -1;
    std::string message;
  };
  std::vector<Row> rows_;
};

}  // namespace pixmuta::filter
