#pragma once
// JPEG files made and read by the tests through libjpeg itself, and the EXIF blocks that
// tell a JPEG's orientation.

#include <cstdint>
#include <string>
#include <vector>

#include "png_fixture.h"

namespace pixmuta::cli::testing {

struct JpegLayout {
  int width = 0;
  int height = 0;
  int components = 3;                   // 1 grey or 3 RGB, stored as libjpeg's defaults store them
  std::vector<std::uint8_t> samples{};  // row by row, `components` samples a pixel
  int quality = 90;
  bool progressive = false;
  bool fullChroma = false;      // every component at full size (4:4:4), else 4:2:0
  int restartInterval = 0;      // MCUs between restart markers; 0 for none
  bool optimizeCoding = false;  // Huffman tables made for the image
  std::string app1{};           // the data of an APP1 segment after the JFIF header, if any
};

// The file's bytes.
std::string MakeJpeg(const JpegLayout& layout);

// The file decoded by libjpeg with its defaults, as RGB; false when libjpeg refuses it or
// warns that its data is damaged or cut short.
bool DecodeWithLibjpeg(const std::string& bytes, RgbImage& image);

// The data of an APP1 segment ("Exif\0\0" and a big-endian TIFF block) whose first IFD
// gives the orientation, followed by a thumbnail (a JPEG of its own) when one is given.
std::string ExifWithOrientation(int orientation, const std::string& thumbnail = "");

// Where the first marker segment with this marker byte starts (its 0xFF); npos when none.
std::size_t FindSegment(const std::string& jpeg, std::uint8_t marker);

}  // namespace pixmuta::cli::testing
