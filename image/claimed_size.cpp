#include "image/claimed_size.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/byte_order.h"
#include "image/file_handle.h"
#include "image/gif_codec.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "image/png_header.h"
#include "image/pnm_header.h"
#include "image/tiff_codec.h"
#include "image/webp_codec.h"

namespace pixmuta::image {
namespace {

using Claim = std::optional<ClaimedImage>;

// The first bytes, enough for the fixed headers of BMP and PNG and for most PPM headers.
constexpr std::size_t kHeadBytes = 64;
// A PPM/PGM header (comments included) is read no further than this.
constexpr std::size_t kLongestPnmHeader = 64 * 1024;
// Marker segments looked at before a JPEG's first scan; real files have a few dozen.
constexpr int kMostJpegSegments = 10000;

Claim Claimed(ClaimedImage::Format format, std::uint64_t width, std::uint64_t height,
              std::uint64_t fileBytes) {
  if (width == 0 || height == 0) return std::nullopt;
  ClaimedImage claim;
  claim.format = format;
  claim.width = width;
  claim.height = height;
  claim.fileBytes = fileBytes;
  return claim;
}

// biWidth and biHeight of the 40-byte header (a negative height is a top-down image), or
// the 16-bit sides of the 12-byte core header.
Claim BmpClaim(const std::uint8_t* head, std::size_t count, std::uint64_t fileBytes) {
  if (count < 26) return std::nullopt;
  const std::uint32_t headerSize = LittleEndian32(head + 14);
  if (headerSize == 12) {
    return Claimed(ClaimedImage::Format::kBmp, LittleEndian16(head + 18), LittleEndian16(head + 20),
                   fileBytes);
  }
  const auto width = static_cast<std::int32_t>(LittleEndian32(head + 18));
  const auto height = static_cast<std::int32_t>(LittleEndian32(head + 22));
  if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
  return Claimed(ClaimedImage::Format::kBmp, std::uint64_t(width),
                 std::uint64_t(height < 0 ? -std::int64_t(height) : height), fileBytes);
}

Claim PnmClaim(std::FILE* file, const std::uint8_t* head, std::size_t count,
               std::uint64_t fileBytes) {
  PnmHeaderReader header;
  header.TakeAll(head, count);
  std::uint8_t more[4096];
  std::size_t read = count;
  while (header.status() == PnmHeaderReader::Status::kReading && read < kLongestPnmHeader) {
    const std::size_t got = ReadBytes(file, more, sizeof more);
    if (got == 0) break;
    header.TakeAll(more, got);
    read += got;
  }
  if (header.status() != PnmHeaderReader::Status::kComplete) return std::nullopt;
  return Claimed(ClaimedImage::Format::kPnm, std::uint64_t(std::max(header.width(), 0)),
                 std::uint64_t(std::max(header.height(), 0)), fileBytes);
}

// The IHDR chunk, which comes first: width, height, then depth, colour type, compression,
// filter and interlace method.
Claim PngClaim(const std::uint8_t* head, std::size_t count, std::uint64_t fileBytes) {
  const std::optional<PngHeader> header = ReadPngHeader(head, count);
  if (!header) return std::nullopt;
  Claim claim = Claimed(ClaimedImage::Format::kPng, header->width, header->height, fileBytes);
  if (claim) claim->interlaced = header->interlaced;
  return claim;
}

bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(std::uint8_t marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// The frame header's sides and components (after its length): precision, height, width,
// count, then three bytes a component (id, sampling factors, table).
Claim FrameClaim(const std::vector<std::uint8_t>& frame, std::uint64_t fileBytes) {
  if (frame.size() < 6) return std::nullopt;
  const std::size_t components = frame[5];
  if (components == 0 || frame.size() < 6 + 3 * components) return std::nullopt;
  Claim claim = Claimed(ClaimedImage::Format::kJpeg, BigEndian16(frame.data() + 3),
                        BigEndian16(frame.data() + 1), fileBytes);
  if (!claim) return claim;
  unsigned maxH = 1, maxV = 1;
  for (std::size_t c = 0; c < components; ++c) {
    const std::uint8_t factors = frame[6 + 3 * c + 1];
    maxH = std::max(maxH, unsigned(factors >> 4));
    maxV = std::max(maxV, unsigned(factors & 0x0F));
  }
  const std::uint64_t mcuColumns = (claim->width + 8 * maxH - 1) / (8 * maxH);
  const std::uint64_t mcuRows = (claim->height + 8 * maxV - 1) / (8 * maxV);
  for (std::size_t c = 0; c < components; ++c) {
    const std::uint8_t factors = frame[6 + 3 * c + 1];
    const std::uint64_t h = std::max(1u, unsigned(factors >> 4));
    const std::uint64_t v = std::max(1u, unsigned(factors & 0x0F));
    claim->componentSamples += (mcuColumns * h * 8) * (mcuRows * v * 8);
  }
  return claim;
}

// The marker segments up to the first scan: the frame header tells the size, the first
// scan header whether the components come one scan at a time.
Claim JpegClaim(std::FILE* file, std::uint64_t fileBytes) {
  if (std::fseek(file, 2, SEEK_SET) != 0) return std::nullopt;
  Claim claim;
  std::uint8_t frameMarker = 0;
  std::size_t frameComponents = 0;
  for (int segment = 0; segment < kMostJpegSegments; ++segment) {
    // The next marker as the decoder finds it: bytes before an 0xFF are passed over (with a
    // warning it lets pass), and so are fill bytes after it and a stuffed 0xFF 0x00.
    std::uint8_t marker = 0;
    while (marker == 0) {
      while (marker != 0xFF) {
        if (ReadBytes(file, &marker, 1) != 1) return std::nullopt;
      }
      while (marker == 0xFF) {
        if (ReadBytes(file, &marker, 1) != 1) return std::nullopt;
      }
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // stand alone
    if (marker == 0xD9) return std::nullopt;                             // the end, no scan
    std::uint8_t lengthBytes[2];
    if (ReadBytes(file, lengthBytes, 2) != 2) return std::nullopt;
    const std::size_t length = BigEndian16(lengthBytes);
    const bool header = IsStartOfFrame(marker) || marker == 0xDA;
    if (length < 2) {
      if (header) return std::nullopt;  // the decoder refuses such a header
      continue;                         // and skips nothing of another segment
    }
    if (IsStartOfFrame(marker) || (marker == 0xDA && claim)) {
      std::vector<std::uint8_t> body(length - 2);
      if (ReadBytes(file, body.data(), body.size()) != body.size()) return std::nullopt;
      if (marker == 0xDA) {
        if (body.empty()) return std::nullopt;
        claim->wholeCoefficients = IsProgressive(frameMarker) || body[0] < frameComponents;
        return claim;
      }
      if (claim) return std::nullopt;  // a second frame
      claim = FrameClaim(body, fileBytes);
      if (!claim) return claim;
      frameMarker = marker;
      frameComponents = body[5];
      continue;
    }
    if (marker == 0xDA) return std::nullopt;  // a scan before any frame
    if (std::fseek(file, long(length - 2), SEEK_CUR) != 0) return std::nullopt;
  }
  return std::nullopt;
}

// The first frame's sides, from its image descriptor: past the logical screen, its palette
// and the extensions before the frame, each a run of blocks that a block of length 0 ends.
Claim GifClaim(std::FILE* file, const std::uint8_t* head, std::size_t count,
               std::uint64_t fileBytes) {
  if (count < 13) return std::nullopt;
  const long palette = (head[10] & 0x80) != 0 ? 3L << ((head[10] & 7) + 1) : 0;
  if (std::fseek(file, 13 + palette, SEEK_SET) != 0) return std::nullopt;
  for (;;) {
    std::uint8_t introducer = 0;
    if (ReadBytes(file, &introducer, 1) != 1) return std::nullopt;
    if (introducer == ',') {
      std::uint8_t descriptor[8];
      if (ReadBytes(file, descriptor, sizeof descriptor) != sizeof descriptor) return std::nullopt;
      return Claimed(ClaimedImage::Format::kGif, LittleEndian16(descriptor + 4),
                     LittleEndian16(descriptor + 6), fileBytes);
    }
    if (introducer != '!') return std::nullopt;
    std::uint8_t label = 0, length = 0;
    if (ReadBytes(file, &label, 1) != 1) return std::nullopt;
    do {
      if (ReadBytes(file, &length, 1) != 1) return std::nullopt;
      if (length != 0 && std::fseek(file, length, SEEK_CUR) != 0) return std::nullopt;
    } while (length != 0);
  }
}

// The first directory's width and height (tags 256 and 257, SHORT or LONG), in the byte
// order the header names; classic TIFF only.
Claim TiffClaim(std::FILE* file, const std::uint8_t* head, std::size_t count,
                std::uint64_t fileBytes) {
  if (count < 8 || head[2] + head[3] != 42) return std::nullopt;
  const bool big = head[0] == 'M';
  const auto u16 = [big](const std::uint8_t* p) {
    return big ? BigEndian16(p) : LittleEndian16(p);
  };
  const auto u32 = [big](const std::uint8_t* p) {
    return big ? BigEndian32(p) : LittleEndian32(p);
  };
  const std::uint32_t directory = u32(head + 4);
  if (directory > fileBytes || std::fseek(file, long(directory), SEEK_SET) != 0) {
    return std::nullopt;
  }
  std::uint8_t countBytes[2];
  if (ReadBytes(file, countBytes, 2) != 2) return std::nullopt;
  std::uint64_t width = 0, height = 0;
  for (unsigned entries = u16(countBytes); entries > 0; --entries) {
    std::uint8_t entry[12];
    if (ReadBytes(file, entry, sizeof entry) != sizeof entry) return std::nullopt;
    const unsigned tag = u16(entry), type = u16(entry + 2);
    if ((tag != 256 && tag != 257) || u32(entry + 4) != 1) continue;
    const std::uint64_t value = type == 3 ? u16(entry + 8) : type == 4 ? u32(entry + 8) : 0;
    (tag == 256 ? width : height) = value;
  }
  return Claimed(ClaimedImage::Format::kTiff, width, height, fileBytes);
}

// The first chunk after "WEBP": a lossy frame's 14-bit sides after its start code, a
// lossless one's packed after its signature byte, or an extended file's 24-bit canvas sides
// less one.
Claim WebpClaim(const std::uint8_t* head, std::size_t count, std::uint64_t fileBytes) {
  if (count < 30) return std::nullopt;
  const std::uint8_t* chunk = head + 12;
  const std::uint8_t* data = chunk + 8;
  const auto claimed = [fileBytes](std::uint64_t width, std::uint64_t height) {
    return Claimed(ClaimedImage::Format::kWebp, width, height, fileBytes);
  };
  if (std::memcmp(chunk, "VP8 ", 4) == 0) {
    if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return std::nullopt;
    return claimed(LittleEndian16(data + 6) & 0x3FFF, LittleEndian16(data + 8) & 0x3FFF);
  }
  if (std::memcmp(chunk, "VP8L", 4) == 0) {
    if (data[0] != 0x2F) return std::nullopt;
    const std::uint32_t bits = LittleEndian32(data + 1);
    return claimed((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (std::memcmp(chunk, "VP8X", 4) == 0) {
    const auto side = [](const std::uint8_t* p) {
      return std::uint64_t(p[0] | (p[1] << 8) | (p[2] << 16)) + 1;
    };
    return claimed(side(data + 4), side(data + 7));
  }
  return std::nullopt;
}

}  // namespace

std::optional<ClaimedImage> ReadClaimedImage(const std::filesystem::path& path) {
  FileHandle file = OpenForReading(path);
  if (!file) return std::nullopt;
  const std::int64_t length = FileLength(file.get());
  if (length < 0) return std::nullopt;
  const auto fileBytes = std::uint64_t(length);
  std::uint8_t head[kHeadBytes];
  const std::size_t count = ReadBytes(file.get(), head, sizeof head);
  if (IsPngData(head, count)) return PngClaim(head, count, fileBytes);
  if (IsJpegData(head, count)) return JpegClaim(file.get(), fileBytes);
  if (count >= 2 && head[0] == 'B' && head[1] == 'M') return BmpClaim(head, count, fileBytes);
  if (count >= 2 && PnmKindOf(char(head[0]), char(head[1])) != PnmKind::kUnknown) {
    return PnmClaim(file.get(), head, count, fileBytes);
  }
  if (IsGifData(head, count)) return GifClaim(file.get(), head, count, fileBytes);
  if (IsTiffData(head, count)) return TiffClaim(file.get(), head, count, fileBytes);
  if (IsWebpData(head, count)) return WebpClaim(head, count, fileBytes);
  return std::nullopt;
}

}  // namespace pixmuta::image
