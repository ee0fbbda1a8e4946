// A stream read only as far as its image's headers promise opens as the whole stream
// written to a file opens: the same image, the same message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "image/stream_extent.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::Patch16;
using testing::Patch32;
using testing::TestBmp;
using Bytes = std::vector<std::uint8_t>;

// Takes the string's own length, so a zero byte inside it would not cut the stream short.
Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// `bytes` is a copy, so one base file can be extended in several cases and stay unchanged.
Bytes Joined(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

// Exactly one side is filled: a refused file has an empty image and a message, an opened one has
// bytes and an empty message. Comparing both fields therefore also compares the outcome.
struct Opened {
  Bytes image;
  std::string message;
};

// The image as the program uses it: its first bfSize bytes, which hold every pixel and
// are what a save writes. A 24-bit file's block keeps whatever followed them in the file.
Opened Open(const fs::path& file) {
  OpenedImage opened = OpenImageFile(file);
  if (!opened.image) return Opened{{}, opened.message};
  // The copy below relies on bfSize being no larger than the block.
  const std::size_t used = ReadU32(*opened.image, kBfSize);
  return Opened{Bytes(opened.image->bytes.begin(), opened.image->bytes.begin() + used), ""};
}

// The stream handed out in pieces of at most `piece` bytes a read, as a pipe does.
struct Streamed {
  bool ok = false;
  std::string message;
  Bytes bytes;
  std::size_t reads = 0;
};

// Runs a finder over an in-memory stream and keeps what was read. A `piece` of 0 would never
// advance, so it must be at least 1.
Streamed Follow(const Bytes& stream, bool bmp, std::size_t piece) {
  std::unique_ptr<StreamExtentFinder> finder = bmp ? NewBmpExtentFinder() : NewPnmExtentFinder();
  Streamed result;
  std::size_t position = 0;
  // The callback is asked to bring `bytes` up to `total` bytes in all, not to add that many. When
  // the stream runs out it still returns true and simply leaves fewer bytes than asked, which is
  // how the end of the stream is told.
  const FollowedStream followed =
      FollowStream(*finder, result.bytes, [&](Bytes& bytes, std::size_t total) {
        ++result.reads;
        while (bytes.size() < total && position < stream.size()) {
          // The loop condition keeps both remainders above zero, so n is at least 1 and the loop
          // ends.
          const std::size_t n = std::min({piece, total - bytes.size(), stream.size() - position});
          bytes.insert(bytes.end(), stream.begin() + position, stream.begin() + position + n);
          position += n;
        }
        return true;
      });
  result.ok = followed.ok;
  // The message is null when there is none, and a std::string cannot be made from null.
  if (followed.message != nullptr) result.message = followed.message;
  return result;
}

// `readsItAll` is looked at only when the stream is accepted; for a refused one the number of
// bytes read is checked against a fixed limit instead.
struct Case {
  const char* what;
  Bytes stream;
  bool bmp;
  bool readsItAll;  // false: the stream goes on past the image, and that part is not read
};

std::vector<Case> Cases() {
  TestBmp rgb;
  rgb.width = 3;
  rgb.height = 2;
  rgb.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
  const Bytes rgbFile = BuildBmp(rgb);
  TestBmp palette;
  palette.width = 4;
  // A negative height marks rows stored top to bottom.
  palette.height = -2;
  palette.bitCount = 8;
  palette.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
  palette.rows = {{0, 1, 2, 1}, {2, 1, 0, 0}};
  TestBmp core = palette;
  core.coreHeader = true;
  // The older core header keeps its height in an unsigned 16-bit field, so the top-down height of
  // `palette` cannot be carried over.
  core.height = 2;
  TestBmp fields;
  fields.width = 2;
  fields.bitCount = 16;
  // Compression 3 means that colour masks follow the header, here 5, 6 and 5 bits. The row holds
  // the little-endian pixels 0xF81F and 0x07E0.
  fields.compression = 3;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  fields.rows = {{0x1F, 0xF8, 0xE0, 0x07}};
  TestBmp rle = palette;
  rle.compression = 1;
  // Run-length data is stored bottom-up only, so the height has to be positive.
  rle.height = 2;

  Bytes bigBfSize = rgbFile;  // bfSize reaches 20 bytes past the rows
  // Offset 2 is bfSize. The filler is added to the file as well, so the promise is kept and
  // reading must go on past the rows to reach it.
  Patch32(bigBfSize, 2, static_cast<std::uint32_t>(bigBfSize.size() + 20));
  bigBfSize.resize(bigBfSize.size() + 20, 0xEE);
  Bytes bfSizeBeyond = rgbFile;
  // Here nothing is added, so the stream ends 100 bytes before the size it promises.
  Patch32(bfSizeBeyond, 2, static_cast<std::uint32_t>(rgbFile.size() + 100));
  Bytes huge = rgbFile;  // 40000 x 40000 at 24 bits: no block holds it
  // Offsets 18 and 22 are width and height. The pixels would take 4.8e9 bytes, more than a 32-bit
  // size can express.
  Patch32(huge, 18, 40000);
  Patch32(huge, 22, 40000);
  Bytes badBits = rgbFile;
  // Offset 28 is the number of bits a pixel, and 7 is not a depth the format has.
  Patch16(badBits, 28, 7);
  Bytes smallInfo = rgbFile;
  // Offset 14 is the length of the info header; 30 lies between the core header's 12 and the usual
  // 40.
  Patch32(smallInfo, 14, 30);
  const Bytes garbage(5000, 0xA5);

  // The plain-text rows show where a count stops. In "12 34" the last number could still go on, so
  // the stream is read to its end. In "# 1 2 3" behind the header the digits already count as the
  // three samples, so "7 8 9" is left unread. After a CR, "\nA" is exactly two samples and the LF
  // is one of them.
  return {
      {"BMP 24-bit", rgbFile, true, true},
      {"BMP 24-bit, more after it", Joined(rgbFile, garbage), true, false},
      {"BMP 8-bit top-down, more after it", Joined(BuildBmp(palette), garbage), true, false},
      {"BMP core header, more after it", Joined(BuildBmp(core), garbage), true, false},
      {"BMP bit fields", Joined(BuildBmp(fields), garbage), true, false},
      {"BMP run-length encoded", Joined(BuildBmp(rle), garbage), true, false},
      {"BMP bfSize past the rows", Joined(bigBfSize, garbage), true, false},
      {"BMP bfSize past the stream", bfSizeBeyond, true, true},
      {"BMP cut in its rows", Bytes(rgbFile.begin(), rgbFile.end() - 5), true, true},
      {"BMP cut in its headers", Bytes(rgbFile.begin(), rgbFile.begin() + 30), true, true},
      {"BMP too large to hold", Joined(huge, garbage), true, false},
      {"BMP of 7 bits a pixel", Joined(badBits, garbage), true, false},
      {"BMP with a 30-byte header", Joined(smallInfo, garbage), true, false},
      {"BM alone", FromText("BM"), true, true},
      {"P6", FromText("P6\n2 1\n255\nABCDEF"), false, true},
      {"P6, more after it", FromText("P6 2 1 255\nABCDEF" + std::string(3000, 'z')), false, false},
      {"P5 16-bit, more after it", FromText("P5\n2 1\n1000\n\1\2\3\4xyz"), false, false},
      {"P5 cut short", FromText("P5\n4 4\n255\nabc"), false, true},
      {"P5 header ended by CR LF", FromText("P5\r\n2 1\r\n255\r\nAB"), false, true},
      {"P5 header ended by CR, LF a sample", FromText("P5\n2 1\n255\r\nA"), false, true},
      {"P5 header ended by CR, more after it", FromText("P5\n2 1\n255\r\nABCDEF"), false, false},
      {"P5 header ended by a comment", FromText("P5 2 1 255#end\nAB..."), false, false},
      {"P3 with comments, more after it",
       FromText("P3\n# c\n2 1\n# d\n255\n1 2 3\n4 5 6\n7 8 9 10"), false, false},
      {"P2 digits running to the end", FromText("P2\n2 1\n255\n12 34"), false, true},
      {"P2 short", FromText("P2\n3 1\n255\n1 2"), false, true},
      {"P2, samples in a comment", FromText("P2\n3 1\n255\n# 1 2 3\n7 8 9"), false, false},
      {"P7", FromText("P7\n1 1\n255\nA"), false, false},
      {"P6 of width 0", FromText("P6\n0 1\n255\n" + std::string(3000, 'z')), false, false},
      {"P6 header cut", FromText("P6\n2 1"), false, true},
      {"P alone", FromText("P"), false, true},
  };
}

// Agreement means only that nothing read so far rules the prefix out. The comparison covers the
// shorter of the two lengths, so an empty read agrees with everything, and a caller who needs a
// certain match must also check that enough bytes were read.
TEST(BeginsLike, ComparesOnlyTheBytesReadSoFar) {
  const std::uint8_t prefix[3] = {0xFF, 0xD8, 0xFF};
  struct Case {
    Bytes read;
    bool agrees;
  } cases[] = {
      {{}, true},                        // nothing read yet
      {{0xFF}, true},                    // a part of the prefix
      {{0xFF, 0xD8, 0xFF}, true},        // the whole prefix
      {{0xFF, 0xD8, 0xFF, 0x00}, true},  // and more after it
      {{0x00}, false},
      {{0xFF, 0xD9}, false},
      {{0xFF, 0xD8, 0xFE, 0xFF}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BeginsLike(c.read.data(), c.read.size(), prefix, sizeof prefix), c.agrees)
        << c.read.size() << " bytes";
  }
}

TEST(FollowStream, OpensAsTheWholeStreamWrittenToAFileOpens) {
  TempDir dir;
  for (const Case& c : Cases()) {
    // One byte at a time, an odd size that falls across field boundaries, and more than any of
    // these streams holds: the result must not depend on how the bytes arrive.
    for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(65536)}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      const std::string ext = c.bmp ? ".bmp" : ".ppm";
      const Opened whole = Open(dir.Write("whole" + ext, c.stream));
      const Streamed streamed = Follow(c.stream, c.bmp, piece);
      // A refusal has to come from the headers. The limit of 2048 bytes would be passed if the
      // 3000 or 5000 bytes that follow some of them were read first.
      if (!streamed.ok) {
        EXPECT_EQ(streamed.message, whole.message);
        EXPECT_LT(streamed.bytes.size(), 2048u);
        continue;
      }
      EXPECT_EQ(streamed.bytes.size() == c.stream.size(), c.readsItAll)
          << streamed.bytes.size() << " of " << c.stream.size();
      // Only the bytes that were read go into this file, so a finder that stops too early shows as
      // a different image or message.
      const Opened part = Open(dir.Write("part" + ext, streamed.bytes));
      EXPECT_EQ(part.message, whole.message);
      EXPECT_EQ(part.image, whole.image);
    }
  }
}

TEST(FollowStream, RefusesAtOnceWhatNoStreamCouldMakeAnImageOf) {
  struct Refusal {
    // The message is the one the file would give, while the problem tells why. Two cases are both
    // too large yet have different messages: 40000 x 40000 grey becomes 4.8e9 bytes at 24 bits,
    // and 30000 x 20000 colour at two bytes a sample is 3.6e9 bytes of file.
    const char* what;
    std::string header;
    bool bmp;
    const char* message;
    StreamProblem problem;
  } cases[] = {
      // 40000 x 40000 grey: the file would say so once it held all 1.6 GB of samples.
      {"PGM too large for 24 bits", "P5\n40000 40000\n255\n", false, kOutOfMemoryMessage,
       StreamProblem::kTooLarge},
      {"PPM of more bytes than a file may hold", "P6\n30000 20000\n65535\n", false,
       kCannotOpenMessage, StreamProblem::kTooLarge},
      {"PPM whose header is no header", "P6\nwide\n", false, kCannotOpenMessage,
       StreamProblem::kDamaged},
      {"BMP whose bfSize is beyond any file", std::string("BM\xFF\xFF\xFF\xFF", 6), true,
       kCannotOpenMessage, StreamProblem::kTooLarge},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes header = FromText(c.header);
    // For a BMP the header is a complete built file whose bfSize is then raised to 0xFFFFFFF0,
    // nearly 4.3e9 bytes.
    if (c.bmp) {
      TestBmp bmp;
      header = BuildBmp(bmp);
      Patch32(header, 2, 0xFFFFFFF0u);
    }
    // An endless stream of zeros after the header: nothing past the header is read.
    std::size_t served = 0;
    std::unique_ptr<StreamExtentFinder> finder =
        c.bmp ? NewBmpExtentFinder() : NewPnmExtentFinder();
    Bytes bytes;
    const FollowedStream followed = FollowStream(*finder, bytes, [&](Bytes& b, std::size_t total) {
      // The limit of 1 MiB keeps a finder that asks for gigabytes from filling memory; the count
      // of served bytes below then fails the test.
      while (b.size() < total && b.size() < (1u << 20)) {
        b.push_back(served < header.size() ? header[served] : 0);
        ++served;
      }
      return true;
    });
    EXPECT_FALSE(followed.ok);
    EXPECT_STREQ(followed.message, c.message);
    EXPECT_EQ(followed.problem, c.problem);
    EXPECT_LE(served, header.size());
  }
}

// Running out of data is not a refusal: `ok` stays true and `endedEarly` carries the news. Bytes
// beyond the promise do not matter, so "abcdef" counts as whole for a single pixel of 3 bytes, and
// a header cut in the middle counts as ended early.
TEST(FollowStream, TellsAStreamThatEndedBeforeItsHeadersPromise) {
  struct Case {
    const char* what;
    std::string stream;
    bool endedEarly;
  } cases[] = {
      {"a whole PPM", "P6\n1 1\n255\nabc", false},
      {"a whole PPM, then more", "P6\n1 1\n255\nabcdef", false},
      {"a PPM without its last sample", "P6\n1 1\n255\nab", true},
      {"half a PPM header", "P6\n1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes stream = FromText(c.stream);
    std::unique_ptr<StreamExtentFinder> finder = NewPnmExtentFinder();
    Bytes bytes;
    // The bytes gathered so far double as the read position, since the callback only appends.
    const FollowedStream followed = FollowStream(*finder, bytes, [&](Bytes& b, std::size_t total) {
      while (b.size() < total && b.size() < stream.size()) b.push_back(stream[b.size()]);
      return true;
    });
    EXPECT_TRUE(followed.ok);
    EXPECT_EQ(followed.endedEarly, c.endedEarly);
  }
}

}  // namespace
}  // namespace pixmuta::image
