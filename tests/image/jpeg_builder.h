#pragma once
// Hand-made JPEG files of any claimed size at little cost: every block is coded in the fewest
// bits (a zero DC difference, no AC coefficient), so the decoder's work and memory follow the
// header, not the file's length. Grey or CMYK, every component at full size.

#include <cstdint>
#include <vector>

namespace pixmuta::image::testing {

struct JpegPlan {
  int width = 8;
  int height = 8;
  int components = 1;        // 1 grey, 3 colour or 4 CMYK
  bool progressive = false;  // one DC scan of all components, then AC scans of the first
  int acScans = 0;           // progressive: AC scans of the first component, each empty
  bool endMarker = true;     // the end-of-image marker after the last scan
};

std::vector<std::uint8_t> BuildJpeg(const JpegPlan& plan);

}  // namespace pixmuta::image::testing
