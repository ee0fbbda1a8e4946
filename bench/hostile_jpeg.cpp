// make-hostile-jpeg: writes the hand-made JPEG files that tools/bench-jpeg times pixmuta-cli
// on: every block coded in the fewest bits, so that the work and memory a header claims
// cost the file almost nothing (not a test).
//   make-hostile-jpeg OUT WIDTH HEIGHT COMPONENTS [progressive ACSCANS | claim SIDE | header]
// "progressive ACSCANS": one DC scan, then ACSCANS empty AC scans; "claim SIDE": a file of
// WIDTH x HEIGHT whose frame header then claims SIDE x SIDE; "header": only the headers, up to
// the first scan's coded data.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "jpeg_builder.h"

using pixmuta::image::testing::BuildJpeg;
using pixmuta::image::testing::JpegPlan;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: make-hostile-jpeg OUT WIDTH HEIGHT COMPONENTS "
                 "[progressive ACSCANS | claim SIDE | header]\n");
    return 2;
  }
  JpegPlan plan;
  plan.width = std::atoi(argv[2]);
  plan.height = std::atoi(argv[3]);
  plan.components = std::atoi(argv[4]);
  const char* form = argc > 5 ? argv[5] : "";
  const int number = argc > 6 ? std::atoi(argv[6]) : 0;
  if (std::strcmp(form, "progressive") == 0) {
    plan.progressive = true;
    plan.acScans = number;
  }
  std::vector<std::uint8_t> jpeg = BuildJpeg(plan);
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF) continue;
    if (std::strcmp(form, "claim") == 0 && jpeg[i + 1] == 0xC0) {
      const std::uint8_t side[4] = {std::uint8_t(number >> 8), std::uint8_t(number),
                                    std::uint8_t(number >> 8), std::uint8_t(number)};
      std::memcpy(&jpeg[i + 5], side, sizeof side);
      break;
    }
    if (std::strcmp(form, "header") == 0 && jpeg[i + 1] == 0xDA) {
      jpeg.resize(i + 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]));
      break;
    }
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(jpeg.data(), 1, jpeg.size(), out) != jpeg.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
