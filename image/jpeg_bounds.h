#pragma once
// What a JPEG's size and frame header allow its decoding: the scans it may have, the work
// its scans may cost, the bytes a scan's coded data may take and the memory libjpeg may hold.

#include <cstddef>
#include <cstdint>

namespace pixmuta::image {

// A progressive file goes over the picture once a scan; real files have about ten.
constexpr int kMostJpegScans = 1000;

// Every scan goes over the blocks of the components it codes. An empty scan costs a few
// bytes, so the blocks all scans go over together are bounded by the file's coded bytes:
// real files need a few per byte, the most compressed ones libjpeg makes (one grey level,
// progressive, tables made for it) about 24.
constexpr std::uint64_t kMostScanBlocksPerByte = 256;
// Bytes granted to every file besides its own, so that a small image is never refused.
constexpr std::uint64_t kJpegHeaderAllowance = 1024;

// What libjpeg may hold besides the 24-bit image: a few rows of blocks for a sequential
// file; all the picture's coefficients (128 bytes an 8 x 8 block of each component) for a
// progressive one, or for one whose components come in scans of their own. A file that
// needs more is refused as memory that ran out.
constexpr std::uint64_t kMostJpegLibraryMemory = 512u << 20;

// The most coded bytes one scan may take for a frame of `blocks` 8 x 8 blocks (all its
// components, padded to whole MCUs): 64 coefficients of at most 31 bits each a block, every
// byte of it possibly stuffed, besides restart markers, fill bytes and some slack.
constexpr std::uint64_t kMostCodedBytesPerBlock = 512;
constexpr std::uint64_t kScanSlackBytes = 4096;
inline std::uint64_t MostScanBytes(std::uint64_t blocks) {
  return blocks * kMostCodedBytesPerBlock + kScanSlackBytes;
}

// The bytes of the file that code its picture: all of them but those of APPn and COM
// segments (metadata and comments, which libjpeg passes over), so that padding a file with
// them buys no pixels and no work.
std::uint64_t JpegCodedBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace pixmuta::image
