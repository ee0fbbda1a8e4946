// The EXIF orientation of a JPEG's first bytes, and an image turned by it.
#include "image/exif_orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_buffer.h"

namespace pixmuta::image {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- OrientedImage ------------------------------------------------------------------

struct Point {
  int x, y;
};

// A 3 x 2 image (rows of 9 bytes padded to 12) whose pixels all differ: the blue byte is
// 10 * x + y + 1, green and red follow from it.
ImagePtr Asymmetric() {
  ImagePtr image = NewImage24(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const int offset = PixelOffset(*image, x, y);
      // The three bytes lie in separate ranges, at most 22, 121 and 221, so swapped colours are
      // noticed as well as misplaced pixels, and nothing overflows a byte.
      image->bytes[offset] = std::uint8_t(10 * x + y + 1);
      image->bytes[offset + 1] = std::uint8_t(100 + 10 * x + y);
      image->bytes[offset + 2] = std::uint8_t(200 + 10 * x + y);
    }
  }
  return image;
}

// The width and height are those of the turned image; orientations 5 to 8 exchange them.
struct Turn {
  int orientation;
  int width, height;
  // Where the stored image's top-left, top-right, bottom-left and bottom-right pixels are seen.
  Point topLeft, topRight, bottomLeft, bottomRight;
};

// For orientation 6 a stored pixel (x, y) is seen at (1 - y, x), where 1 is the stored height less
// one. The stored bottom-right pixel (2, 1) therefore lands at (0, 2).
const Turn kTurns[] = {
    {1, 3, 2, {0, 0}, {2, 0}, {0, 1}, {2, 1}},
    {2, 3, 2, {2, 0}, {0, 0}, {2, 1}, {0, 1}},  // mirrored left to right
    {3, 3, 2, {2, 1}, {0, 1}, {2, 0}, {0, 0}},  // half a turn
    {4, 3, 2, {0, 1}, {2, 1}, {0, 0}, {2, 0}},  // upside down
    {5, 2, 3, {0, 0}, {0, 2}, {1, 0}, {1, 2}},  // across the main diagonal
    {6, 2, 3, {1, 0}, {1, 2}, {0, 0}, {0, 2}},  // a quarter clockwise
    {7, 2, 3, {1, 2}, {1, 0}, {0, 2}, {0, 0}},  // across the other diagonal
    {8, 2, 3, {0, 2}, {0, 0}, {1, 2}, {1, 0}},  // a quarter anticlockwise
};

class OrientedImageTest : public ::testing::TestWithParam<Turn> {};

// Repeats the formulas of Asymmetric for the stored position, so the two must be changed together.
void ExpectPixel(const ImageBuffer& turned, Point at, int sourceX, int sourceY) {
  const int offset = PixelOffset(turned, at.x, at.y);
  EXPECT_EQ(turned.bytes[offset], 10 * sourceX + sourceY + 1) << "at " << at.x << "," << at.y;
  EXPECT_EQ(turned.bytes[offset + 1], 100 + 10 * sourceX + sourceY);
  EXPECT_EQ(turned.bytes[offset + 2], 200 + 10 * sourceX + sourceY);
}

TEST_P(OrientedImageTest, PutsEachCornerWhereTheCameraSawIt) {
  const Turn& turn = GetParam();
  const ImagePtr source = Asymmetric();
  const ImagePtr turned = OrientedImage(*source, turn.orientation);
  ASSERT_NE(turned, nullptr);
  // The sizes must be right before pixels are looked up, or the offsets could lie outside the
  // block.
  ASSERT_EQ(ImageWidth(*turned), turn.width);
  ASSERT_EQ(ImageHeight(*turned), turn.height);
  EXPECT_EQ(ReadU16(*turned, kBiBitCount), 24);
  EXPECT_EQ(turned->size(), ReadU32(*turned, kBfSize));
  ExpectPixel(*turned, turn.topLeft, 0, 0);
  ExpectPixel(*turned, turn.topRight, 2, 0);
  ExpectPixel(*turned, turn.bottomLeft, 0, 1);
  ExpectPixel(*turned, turn.bottomRight, 2, 1);
  // The middle column of the source lands between its corners.
  const Point middleTop{(turn.topLeft.x + turn.topRight.x) / 2,
                        (turn.topLeft.y + turn.topRight.y) / 2};
  // The stored row is three pixels wide, so its ends are two apart and the halves are exact: for
  // orientation 6, (1, 0) and (1, 2) give (1, 1). This catches a turn that gets only the corners
  // right.
  ExpectPixel(*turned, middleTop, 1, 0);
}

INSTANTIATE_TEST_SUITE_P(AllEight, OrientedImageTest, ::testing::ValuesIn(kTurns),
                         [](const auto& info) {
                           // Gives names such as Orientation6; GoogleTest allows only letters,
                           // digits and underscores here, and each name must be unique.
                           return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST(OrientedImage, LeavesTheSourceAsItWas) {
  const ImagePtr source = Asymmetric();
  const Bytes before = source->bytes;
  const ImagePtr turned = OrientedImage(*source, 6);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(source->bytes, before);
}

// A bad value read from a file must not cost the user the picture, so the result is a full copy
// and not null. The values include both neighbours of the valid range and the largest 16-bit
// number.
TEST(OrientedImage, TakesAnOrientationOutsideTheEightAsTheImageItself) {
  const ImagePtr source = Asymmetric();
  for (int orientation : {0, 9, -1, 65535}) {
    const ImagePtr turned = OrientedImage(*source, orientation);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->bytes, source->bytes) << orientation;
  }
}

// With a side of one pixel the last index is 0, where a slip by one in the mirrored coordinate
// would leave the image. The 5 x 1 row also changes its row length from 16 bytes to 4, and its
// last pixel (4, 0) moves to (0, 4).
TEST(OrientedImage, TurnsASinglePixelAndASingleRow) {
  const ImagePtr pixel = NewImage24(1, 1);
  pixel->bytes[PixelOffset(*pixel, 0, 0)] = 7;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const ImagePtr turned = OrientedImage(*pixel, orientation);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->bytes[PixelOffset(*turned, 0, 0)], 7);
  }
  const ImagePtr row = NewImage24(5, 1);
  row->bytes[PixelOffset(*row, 4, 0)] = 9;
  const ImagePtr column = OrientedImage(*row, 6);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(ImageWidth(*column), 1);
  EXPECT_EQ(ImageHeight(*column), 5);
  EXPECT_EQ(column->bytes[PixelOffset(*column, 0, 4)], 9);
}

TEST(OrientedImage, RefusesWhatIsNotAWhole24BitImage) {
  ImagePtr image = Asymmetric();
  // The block shrinks from 78 to 74 bytes while its headers still describe two full rows.
  image->bytes.resize(image->size() - 4);  // the last row's end is missing
  EXPECT_EQ(OrientedImage(*image, 6), nullptr);
  ImagePtr eight = Asymmetric();
  // The block keeps its full length, so the bit count alone must lead to the refusal.
  WriteU16(*eight, kBiBitCount, 8);
  EXPECT_EQ(OrientedImage(*eight, 3), nullptr);
}

// ---- ExifOrientation ----------------------------------------------------------------

// Builds JPEG headers; JPEG's own fields are big-endian, a TIFF block's are in its byte order.
class Jpeg {
 public:
  // Every file built here begins with the start marker FF D8; the cases that need another
  // beginning give their bytes directly.
  Jpeg() { Raw({0xFF, 0xD8}); }
  Jpeg& Raw(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  // A marker segment whose length field counts itself and the data.
  Jpeg& Segment(std::uint8_t marker, const Bytes& data) {
    // The two length bytes count too: the 14 bytes of kJfif give a length of 16, stored as 00 10.
    return SegmentWithLength(marker, data.size() + 2, data);
  }
  // Writes the length as given, whether or not it matches the data, so that cases can state one
  // that is false. Only its low 16 bits are stored.
  Jpeg& SegmentWithLength(std::uint8_t marker, std::size_t length, const Bytes& data) {
    Raw({0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)});
    return Raw(data);
  }
  // The scan header's length 8 covers itself and the six bytes after it. Then come two bytes of
  // scan data and the end marker FF D9.
  Jpeg& Scan() { return Raw({0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 63, 0, 0x12, 0x34, 0xFF, 0xD9}); }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

class Tiff {
 public:
  explicit Tiff(bool bigEndian) : bigEndian_(bigEndian) {}
  Tiff& U8(unsigned value) {
    bytes_.push_back(std::uint8_t(value));
    return *this;
  }
  Tiff& U16(unsigned value) {
    return bigEndian_ ? U8(value >> 8 & 0xFF).U8(value & 0xFF)
                      : U8(value & 0xFF).U8(value >> 8 & 0xFF);
  }
  Tiff& U32(std::uint32_t value) {
    return bigEndian_ ? U16(value >> 16).U16(value & 0xFFFF) : U16(value & 0xFFFF).U16(value >> 16);
  }
  Tiff& Header(std::uint32_t firstIfd = 8) {
    U8(bigEndian_ ? 'M' : 'I').U8(bigEndian_ ? 'M' : 'I');
    return U16(42).U32(firstIfd);
  }
  // One IFD entry whose value fits in its four bytes (a SHORT's in the first two).
  Tiff& Entry(unsigned tag, unsigned type, std::uint32_t count, unsigned value) {
    U16(tag).U16(type).U32(count);
    return type == 3 ? U16(value).U16(0) : U32(value);
  }
  // The APP1 data: "Exif\0\0" and this block.
  Bytes Exif() const {
    const Bytes prefix = {'E', 'x', 'i', 'f', 0, 0};
    Bytes data;
    data.reserve(prefix.size() + bytes_.size());
    data.insert(data.end(), prefix.begin(), prefix.end());
    data.insert(data.end(), bytes_.begin(), bytes_.end());
    return data;
  }

 private:
  bool bigEndian_;
  Bytes bytes_;
};

// The orientation is the second of three entries, so a reader has to step over a whole 12-byte
// entry to find it. The data comes to 6 + 8 + 2 + 36 + 4 = 56 bytes.
Bytes WithOrientation(bool bigEndian, unsigned value) {
  Tiff tiff(bigEndian);
  tiff.Header()
      .U16(3)
      .Entry(271, 2, 4, 0x4E6F6E)
      .Entry(274, 3, 1, value)
      .Entry(282, 5, 1, 0)
      .U32(0);
  return tiff.Exif();
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

const Bytes kJfif = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};

int Orientation(const Bytes& bytes) { return ExifOrientation(bytes.data(), bytes.size()); }

// An expected orientation of 1 stands both for a picture that needs no turn and for data that
// cannot be used.
struct ExifCase {
  const char* what;
  Bytes jpeg;
  int orientation;
};

std::vector<ExifCase> ExifCases() {
  Bytes mi = WithOrientation(false, 6);
  mi[6] = 'M';
  mi[7] = 'I';
  Bytes lower = WithOrientation(false, 6);
  lower[6] = 'i';
  lower[7] = 'i';
  Bytes not42 = WithOrientation(true, 6);
  // In big-endian order byte 9 is the low half of the number, so 42 becomes 43.
  not42[9] = 43;
  Bytes shortExif = Text("Exif");

  // Damaged fields must neither mislead the reader nor send it outside the segment. The value
  // 0x0600 is stored little-endian as 00 06, which the wrong order would take for 6. An offset of
  // 0xFFFFFFFF plus the two count bytes would wrap to 1 in 32 bits. A segment length of 0 or 1 is
  // less than the length field itself. In the case with the cut value, the segment holds 9 of the
  // entry's 12 bytes and the next three lie in the file, so the limit must be the segment's end
  // and not the file's.
  std::vector<ExifCase> cases = {
      {"little-endian", Jpeg().Segment(0xE1, WithOrientation(false, 6)).Scan().bytes(), 6},
      {"big-endian", Jpeg().Segment(0xE1, WithOrientation(true, 8)).Scan().bytes(), 8},
      {"after JFIF and XMP segments",
       Jpeg()
           .Segment(0xE0, kJfif)
           .Segment(0xE1, Text("http://ns.adobe.com/xap/1.0/"))
           .Segment(0xE1, WithOrientation(true, 3))
           .Scan()
           .bytes(),
       3},
      {"after fill bytes",
       Jpeg().Raw({0xFF, 0xFF}).Segment(0xE1, WithOrientation(false, 5)).Scan().bytes(), 5},
      {"every value 1 to 8 is kept", Jpeg().Segment(0xE1, WithOrientation(true, 7)).bytes(), 7},
      {"no EXIF", Jpeg().Segment(0xE0, kJfif).Scan().bytes(), 1},
      {"EXIF only after the scan", Jpeg().Scan().Segment(0xE1, WithOrientation(false, 6)).bytes(),
       1},
      {"EXIF in APP2", Jpeg().Segment(0xE2, WithOrientation(false, 6)).Scan().bytes(), 1},
      {"value 0", Jpeg().Segment(0xE1, WithOrientation(false, 0)).Scan().bytes(), 1},
      {"value 9", Jpeg().Segment(0xE1, WithOrientation(false, 9)).Scan().bytes(), 1},
      {"value 0x0600 read in the wrong order",
       Jpeg().Segment(0xE1, WithOrientation(false, 0x0600)).Scan().bytes(), 1},
      {"orientation as a LONG",
       Jpeg().Segment(0xE1, Tiff(false).Header().U16(1).Entry(274, 4, 1, 6).U32(0).Exif()).bytes(),
       1},
      {"orientation with two values",
       Jpeg().Segment(0xE1, Tiff(false).Header().U16(1).Entry(274, 3, 2, 6).U32(0).Exif()).bytes(),
       1},
      {"no orientation tag",
       Jpeg()
           .Segment(
               0xE1,
               Tiff(true).Header().U16(2).Entry(271, 2, 4, 0).Entry(275, 3, 1, 6).U32(0).Exif())
           .bytes(),
       1},
      {"byte order MI", Jpeg().Segment(0xE1, mi).Scan().bytes(), 1},
      {"byte order ii", Jpeg().Segment(0xE1, lower).Scan().bytes(), 1},
      {"TIFF magic 43", Jpeg().Segment(0xE1, not42).Scan().bytes(), 1},
      {"\"Exif\" without its two zeros", Jpeg().Segment(0xE1, shortExif).Scan().bytes(), 1},
      {"first IFD past the end",
       Jpeg()
           .Segment(0xE1, Tiff(false).Header(0x7FFFFFF0).U16(1).Entry(274, 3, 1, 6).Exif())
           .Scan()
           .bytes(),
       1},
      {"first IFD at 0xFFFFFFFF",
       Jpeg()
           .Segment(0xE1, Tiff(true).Header(0xFFFFFFFF).U16(1).Entry(274, 3, 1, 6).Exif())
           .Scan()
           .bytes(),
       1},
      {"first IFD inside the header",
       Jpeg().Segment(0xE1, Tiff(false).Header(2).U16(1).Entry(274, 3, 1, 6).Exif()).Scan().bytes(),
       1},
      {"first IFD's count cut off",
       Jpeg().Segment(0xE1, Tiff(false).Header(8).U8(1).Exif()).bytes(), 1},
      {"huge entry count, the tag never reached",
       Jpeg()
           .Segment(0xE1, Tiff(false).Header().U16(0xFFFF).Entry(271, 2, 4, 0).Exif())
           .Scan()
           .bytes(),
       1},
      {"huge entry count, the tag among the entries there",
       Jpeg()
           .Segment(0xE1, Tiff(true).Header().U16(0xFFFF).Entry(274, 3, 1, 6).Exif())
           .Scan()
           .bytes(),
       6},
      {"the entry's value cut off by the segment",
       Jpeg()
           .Segment(0xE1, Tiff(false).Header().U16(1).U16(274).U16(3).U32(1).U8(6).Exif())
           .Raw({0, 0, 0})
           .Scan()
           .bytes(),
       1},
      {"segment longer than the file",
       Jpeg().SegmentWithLength(0xE1, 0xFFFF, WithOrientation(false, 6)).bytes(), 1},
      {"segment length 0",
       Jpeg().SegmentWithLength(0xE0, 0, {}).Segment(0xE1, WithOrientation(false, 6)).bytes(), 1},
      {"segment length 1",
       Jpeg().SegmentWithLength(0xE0, 1, {}).Segment(0xE1, WithOrientation(false, 6)).bytes(), 1},
      {"no marker where one belongs",
       Jpeg().Raw({0x00, 0xE1}).Segment(0xE1, WithOrientation(false, 6)).bytes(), 1},
      {"not a JPEG", Bytes{0x89, 'P', 'N', 'G', 0xFF, 0xE1, 0, 2}, 1},
      {"only the start marker", Bytes{0xFF, 0xD8}, 1},
      {"empty", Bytes{}, 1},
  };
  return cases;
}

// An entry count that is too high is no reason to give up: with 0xFFFF entries claimed, the tag is
// still used if it lies among those present, and otherwise the search ends with the segment.
TEST(ExifOrientation, ReadsTag274OfTheFirstIfdAndOneWhenAnythingIsAmiss) {
  for (const ExifCase& c : ExifCases()) {
    EXPECT_EQ(Orientation(c.jpeg), c.orientation) << c.what;
  }
}

TEST(ExifOrientation, ReadsNothingPastTheEndOfAFileCutAnywhere) {
  // Each prefix is copied into a block of exactly its size, so a sanitizer sees any read past it.
  for (const ExifCase& c : ExifCases()) {
    for (std::size_t size = 0; size < c.jpeg.size(); ++size) {
      const Bytes prefix(c.jpeg.begin(), c.jpeg.begin() + size);
      const int orientation = Orientation(prefix);
      // A cut behind the EXIF segment leaves the orientation readable, so both answers are right
      // here; any third value would come from misread bytes.
      EXPECT_TRUE(orientation == 1 || orientation == c.orientation) << c.what << " cut at " << size;
    }
  }
  // This file ends with its EXIF segment, 2 + 4 + 56 = 62 bytes, so every shorter prefix cuts into
  // the segment or comes before it. The answer must then be 1, even where the orientation entry
  // itself is complete.
  const Bytes whole = Jpeg().Segment(0xE1, WithOrientation(false, 6)).bytes();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const Bytes prefix(whole.begin(), whole.begin() + size);
    EXPECT_EQ(Orientation(prefix), 1) << "cut at " << size;
  }
}

// A null pointer is allowed when the size is 0; an empty vector may hand over just that.
TEST(ExifOrientation, TakesNoBytesAsNone) { EXPECT_EQ(ExifOrientation(nullptr, 0), 1); }

}  // namespace
}  // namespace pixmuta::image
