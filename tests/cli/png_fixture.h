#pragma once
// PNG files made and read by the tests through libpng itself.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pixmuta::cli::testing {

struct PngLayout {
  int width = 0;
  int height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int depth = 8;
  bool interlaced = false;
  // Row by row, pixel by pixel, the samples as the file holds them (palette indices for a
  // palette image), each 0 .. 2^depth - 1.
  std::vector<unsigned> samples{};
  std::vector<std::uint8_t> palette{};        // r, g, b for each entry
  std::vector<std::uint8_t> paletteAlpha{};   // tRNS of a palette image
  std::vector<unsigned> transparentColour{};  // tRNS of a grey (1 value) or RGB (3) image
};

// The file's bytes; empty when libpng refuses the layout.
std::string MakePng(const PngLayout& layout);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
};

// The CRC of a PNG chunk (over its type and data), as the format defines it.
std::uint32_t ChunkCrc(const std::string& typeAndData);
// Writes value big-endian at bytes[at .. at + 3].
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value);
// A whole chunk: length, type, data, CRC.
std::string PngChunk(const std::string& type, const std::string& data);
// The PNG with chunk inserted right after its IHDR chunk.
std::string WithChunkAfterHeader(const std::string& png, const std::string& chunk);

// 49 bytes: the signature, the IHDR of a 2 x 1 RGB image, then the header of a chunk of the
// given type that claims `length` bytes, and 8 bytes of it.
std::string ClaimingChunkPng(const std::string& type, std::uint32_t length);

// A black 8-bit RGB PNG of width x height whose image data, one IDAT chunk, runs on past
// its last row with extraMebibytes MiB more of zeros, a kilobyte or so of the file for each,
// and then ends as a zlib stream should (its Adler-32 counting every byte).
std::string BlackPngWithDataAfterRows(int width, int height, std::size_t extraMebibytes);

// The offset of the first IDAT chunk's length field in a PNG; npos when it has none.
std::size_t FirstIdatOffset(const std::string& png);

// An 8-bit PNG read back as RGB without any transformation of its values; false when it
// is not such a PNG.
bool ReadRgbPng(const std::string& bytes, RgbImage& image);

}  // namespace pixmuta::cli::testing
