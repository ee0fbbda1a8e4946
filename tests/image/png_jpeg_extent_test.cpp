// A PNG or JPEG stream read only as far as its image goes: up to the end of IEND, or to a
// JPEG's end-of-image marker, whatever follows, and however the stream is cut into reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "image/jpeg_bounds.h"
#include "image/messages.h"
#include "image/stream_extent.h"
#include "jpeg_builder.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using Bytes = std::vector<std::uint8_t>;
using testing::BuildJpeg;
using testing::JpegPlan;

fs::path Fixture(const std::string& name) {
  return fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name;
}

Bytes Joined(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

bool IsPng(const std::string& name) { return fs::path(name).extension() == ".png"; }

struct Streamed {
  bool ok = false;
  std::string message;
  Bytes bytes;
};

// The stream handed out in pieces of at most `piece` bytes a read, as a pipe does, its first
// byte (which told its format) already in hand.
Streamed Follow(const Bytes& stream, bool png, std::size_t piece) {
  std::unique_ptr<StreamExtentFinder> finder = png ? NewPngExtentFinder() : NewJpegExtentFinder();
  Streamed result;
  result.bytes.assign(stream.begin(), stream.begin() + 1);
  std::size_t position = 1;
  const FollowedStream followed =
      FollowStream(*finder, result.bytes, [&](Bytes& bytes, std::size_t total) {
        while (bytes.size() < total && position < stream.size()) {
          const std::size_t n = std::min({piece, total - bytes.size(), stream.size() - position});
          bytes.insert(bytes.end(), stream.begin() + position, stream.begin() + position + n);
          position += n;
        }
        return true;
      });
  result.ok = followed.ok;
  if (followed.message != nullptr) result.message = followed.message;
  return result;
}

const char* const kFiles[] = {"rgb.png",        "rgba16.png", "palette-alpha.png",
                              "interlaced.png", "plain.jpg",  "orientation6.jpg"};

TEST(PngJpegExtent, AFileFollowedByMoreIsReadToItsEndAndNoFurther) {
  const Bytes after(5000, 0xA5);
  for (const char* name : kFiles) {
    const Bytes file = ReadFileBytes(Fixture(name));
    ASSERT_FALSE(file.empty()) << name;
    for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(65536)}) {
      SCOPED_TRACE(std::string(name) + ", pieces of " + std::to_string(piece));
      const Streamed streamed = Follow(Joined(file, after), IsPng(name), piece);
      EXPECT_TRUE(streamed.ok) << streamed.message;
      EXPECT_EQ(file, streamed.bytes);
    }
  }
}

TEST(PngJpegExtent, AStreamCutShortIsKeptAsItIsForTheReaderToJudge) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    const Bytes file = ReadFileBytes(Fixture(name));
    ASSERT_GT(file.size(), 40u);
    for (std::size_t cut : {std::size_t(3), std::size_t(20), file.size() - 1}) {
      const Bytes part(file.begin(), file.begin() + std::ptrdiff_t(cut));
      const Streamed streamed = Follow(part, IsPng(name), 7);
      EXPECT_TRUE(streamed.ok) << cut;
      EXPECT_EQ(part, streamed.bytes) << cut;
    }
  }
}

TEST(PngJpegExtent, StopsWhereTheBytesShowTheyAreNoImageOfTheFormat) {
  const Bytes png = ReadFileBytes(Fixture("rgb.png"));
  Bytes badSignature = png;
  badSignature[5] = 'X';
  Bytes hugeChunk = png;  // the first chunk claims more than the format allows
  hugeChunk[8] = 0x80;
  const Bytes strays = Joined({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02}, Bytes(5000, 0x41));
  struct Case {
    const char* what;
    Bytes stream;
    bool png;
    bool ok;
    std::size_t readTo;  // for a refusal: at most this many bytes read
  } cases[] = {
      {"a PNG with a damaged signature", badSignature, true, false, 16},
      {"a JPEG's start of image not followed by a marker",
       {0xFF, 0xD8, 0x00, 0xFF},
       false,
       false,
       4},
      {"a JPEG of more stray bytes than a file may hold", strays, false, false, 4200},
      {"a PNG chunk too long for the format", hugeChunk, true, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Streamed streamed = Follow(Joined(c.stream, Bytes(100000, 0)), c.png, 7);
    EXPECT_EQ(c.ok, streamed.ok);
    if (!c.ok) {
      EXPECT_EQ(kCannotOpenMessage, streamed.message);
    }
    EXPECT_LE(streamed.bytes.size(), c.readTo);
  }
}

// The bytes up to the end of the header of scan n (counted from 1).
Bytes UpToScan(const Bytes& jpeg, int n) {
  for (std::size_t i = 0; i + 3 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && --n == 0) {
      const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
      return Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(i + 2 + length));
    }
  }
  return jpeg;
}

TEST(PngJpegExtent, AJpegIsReadNoFurtherThanItsFrameHeaderCanNeed) {
  // A scan codes at most 512 bytes a block and some slack: 48 blocks for 64 x 48 grey, 24
  // for the photograph (32 x 16, three components at full size).
  const Bytes photo = ReadFileBytes(Fixture("plain.jpg"));
  JpegPlan grey;
  grey.width = 64;
  grey.height = 48;
  const Bytes header = UpToScan(BuildJpeg(grey), 1);
  JpegPlan scans;
  scans.progressive = true;
  scans.acScans = kMostJpegScans + 5;  // more scans than the decoder reads
  const Bytes manyScans = BuildJpeg(scans);
  const Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
  struct Case {
    const char* what;
    Bytes stream;
    std::size_t readTo;  // at most this many bytes read
  } cases[] = {
      {"a 64 x 48 grey header, then zeros", header, header.size() + MostScanBytes(48) + 2},
      {"the header of a photograph's first scan, then zeros", UpToScan(photo, 1),
       UpToScan(photo, 1).size() + MostScanBytes(24) + 2},
      {"a scan before the frame header", scanFirst, scanFirst.size()},
      {"more scans than the decoder reads", manyScans,
       UpToScan(manyScans, kMostJpegScans + 1).size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Streamed streamed = Follow(Joined(c.stream, Bytes(1u << 20, 0)), false, 4096);
    EXPECT_TRUE(streamed.ok) << "the decoder judges what was read";
    EXPECT_LE(streamed.bytes.size(), c.readTo);
  }
}

}  // namespace
}  // namespace pixmuta::image
