#include "ui/logic/clipboard_dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/messages.h"

namespace pixmuta::ui {
namespace {

struct Colour {
  std::uint8_t r, g, b;
  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as the format requires: 0x1234 is stored as 34 12. Bits above the sixteenth are
// dropped.
void Put16(Bytes& bytes, std::uint32_t value) {
  bytes.push_back(std::uint8_t(value));
  bytes.push_back(std::uint8_t(value >> 8));
}
void Put32(Bytes& bytes, std::uint32_t value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

// Values for the header's compression field. With kBitFields, masks say which bits of a pixel hold
// each colour.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kBitFields = 3;

// An information header of infoSize bytes (40, or 124 for a V5 one, whose masks are given
// in masks); the V5 header's other fields are zero.
Bytes Header(std::uint32_t infoSize, std::int32_t width, std::int32_t height, int bits,
             std::uint32_t compression, std::uint32_t clrUsed,
             const std::vector<std::uint32_t>& masks = {}) {
  Bytes bytes;
  Put32(bytes, infoSize);
  Put32(bytes, static_cast<std::uint32_t>(width));
  // The cast keeps the two's complement bits, so -2 is stored as 0xFFFFFFFE; a negative height
  // marks a top-down image.
  Put32(bytes, static_cast<std::uint32_t>(height));
  Put16(bytes, 1);
  Put16(bytes, static_cast<std::uint32_t>(bits));
  Put32(bytes, compression);
  Put32(bytes, 0);  // biSizeImage
  Put32(bytes, 0);
  Put32(bytes, 0);
  Put32(bytes, clrUsed);
  Put32(bytes, 0);
  for (std::uint32_t mask : masks) Put32(bytes, mask);
  // The fields above take 40 bytes. A V5 header adds 16 bytes of masks and gets 68 zero bytes here
  // to reach 124, while an infoSize of 12 cuts the header off after the height.
  bytes.resize(infoSize, 0);
  return bytes;
}

// The stored rows of a width x 2 image: value(x, y) packed at bits per pixel, rows padded to
// four bytes, the bottom row first unless topDown.
Bytes Rows(int width, int bits, bool topDown, const std::function<std::uint32_t(int, int)>& value) {
  // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes. Three 1-bit pixels still take 4.
  const int stride = (width * bits + 31) / 32 * 4;
  Bytes bytes;
  for (int stored = 0; stored < 2; ++stored) {
    // Bottom-up storage writes y = 1 first and then y = 0.
    const int y = topDown ? stored : 1 - stored;
    Bytes row(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = value(x, y);
      if (bits < 8) {
        const int bit = x * bits;
        // Fills each byte from its high bits down. At 4 bits, x = 0 shifts by 4 into the high
        // half, x = 1 by 0 into the low half, and x = 2 starts the next byte. The value must fit
        // in its bits, or it would spill into a neighbour.
        row[bit / 8] |= std::uint8_t(v << (8 - bits - bit % 8));
      } else {
        // Lowest byte first, so a value from Bgr is stored as blue, green, red.
        for (int i = 0; i < bits / 8; ++i) row[x * bits / 8 + i] = std::uint8_t(v >> (8 * i));
      }
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

// Each entry is blue, green, red and a zero byte: {10, 20, 30} becomes 1E 14 0A 00.
Bytes Table(const std::vector<Colour>& colours) {
  Bytes bytes;
  for (const Colour& c : colours) Put32(bytes, c.b | (c.g << 8) | (c.r << 16));
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The 3 x 2 picture of the truecolour cases; every value survives 5-5-5 and 5-6-5 too.
const Colour kPicture[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                               {{255, 255, 255}, {0, 0, 0}, {132, 255, 0}}};
// Takes x and y in the order DibCase::expected does, so cases can pass it directly, although the
// array is indexed by row first.
Colour At(int x, int y) { return kPicture[y][x]; }

// Keeps the top five bits: 132 becomes 16. Widened by repeating its top bits that is 128 + 4 = 132
// again, while a plain shift would give only 128.
std::uint32_t Five(std::uint8_t c) { return c >> 3; }
std::uint32_t Bgr(int x, int y) { return At(x, y).b | (At(x, y).g << 8) | (At(x, y).r << 16); }

const std::vector<Colour> kTwo = {{10, 20, 30}, {200, 150, 100}};
const std::vector<Colour> kThree = {{1, 2, 3}, {40, 50, 60}, {250, 240, 230}};
// In row order, so index 3 * y + x names the same colour as At(x, y).
const std::vector<Colour> kSix = {kPicture[0][0], kPicture[0][1], kPicture[0][2],
                                  kPicture[1][0], kPicture[1][1], kPicture[1][2]};

struct DibCase {
  std::string name;
  Bytes dib;
  std::function<Colour(int, int)> expected;
};

std::vector<DibCase> DibCases() {
  // Both index patterns differ between the two rows, so swapped rows show up: three gives 0 1 2
  // for y = 0 and 2 0 1 for y = 1.
  auto two = [](int x, int y) { return std::uint32_t((x + y) % 2); };
  auto three = [](int x, int y) { return std::uint32_t((x + 2 * y) % 3); };
  auto six = [](int x, int y) { return std::uint32_t(3 * y + x); };
  // Red goes to bits 10 to 14, green to 5 to 9 and blue to 0 to 4: {132, 255, 0} becomes 16 << 10
  // | 31 << 5, which is 0x43E0.
  auto five55 = [](int x, int y) {
    return Five(At(x, y).r) << 10 | Five(At(x, y).g) << 5 | Five(At(x, y).b);
  };
  // Green keeps six bits here, matching the masks 0xF800, 0x07E0 and 0x001F that its case writes
  // after the header.
  auto five65 = [](int x, int y) {
    return Five(At(x, y).r) << 11 | (At(x, y).g >> 2) << 5 | Five(At(x, y).b);
  };
  // Red sits in the lowest byte, the reverse of the usual order, so the colours come out right
  // only if the masks are followed. The top byte of 0x7F must not affect them.
  auto rgba = [](int x, int y) {
    return At(x, y).r | (At(x, y).g << 8) | (At(x, y).b << 16) | 0x7Fu << 24;
  };
  // The [&] lambdas use only namespace-scope tables, so they stay valid after the return; one that
  // used a local such as two would dangle. A clrUsed of 0 with a palette means the full table, two
  // entries at 1 bit.
  return {
      {"1 bit", Join({Header(40, 3, 2, 1, kRgb, 0), Table(kTwo), Rows(3, 1, false, two)}),
       [&](int x, int y) { return kTwo[(x + y) % 2]; }},
      {"4 bits with three colours used",
       Join({Header(40, 3, 2, 4, kRgb, 3), Table(kThree), Rows(3, 4, false, three)}),
       [&](int x, int y) { return kThree[(x + 2 * y) % 3]; }},
      {"8 bits top-down", Join({Header(40, 3, -2, 8, kRgb, 6), Table(kSix), Rows(3, 8, true, six)}),
       At},
      {"16 bits 5-5-5", Join({Header(40, 3, 2, 16, kRgb, 0), Rows(3, 16, false, five55)}), At},
      {"16 bits 5-6-5 bit fields after the header",
       Join({Header(40, 3, 2, 16, kBitFields, 0),
             Bytes{0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}, Rows(3, 16, false, five65)}),
       At},
      {"24 bits", Join({Header(40, 3, 2, 24, kRgb, 0), Rows(3, 24, false, Bgr)}), At},
      {"24 bits top-down", Join({Header(40, 3, -2, 24, kRgb, 0), Rows(3, 24, true, Bgr)}), At},
      {"24 bits with a colour table it does not need",
       Join({Header(40, 3, 2, 24, kRgb, 2), Table(kTwo), Rows(3, 24, false, Bgr)}), At},
      {"32 bits, the fourth byte ignored",
       Join({Header(40, 3, 2, 32, kRgb, 0),
             Rows(3, 32, false, [](int x, int y) { return Bgr(x, y) | 0xAB000000u; })}),
       At},
      {"32 bits bit fields in a V5 header, top-down",
       Join({Header(124, 3, -2, 32, kBitFields, 0, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}),
             Rows(3, 32, true, rgba)}),
       At},
  };
}

TEST(ClipboardDib, EveryKindBecomesThePlain24BitImage) {
  for (const DibCase& c : DibCases()) {
    SCOPED_TRACE(c.name);
    const DibImage result = ImageFromDib(c.dib.data(), c.dib.size());
    ASSERT_NE(result.image, nullptr) << (result.message ? result.message : "");
    const image::ImageBuffer& image = *result.image;
    ASSERT_EQ(image::ImageWidth(image), 3);
    ASSERT_EQ(image::ImageHeight(image), 2);
    EXPECT_EQ(image::ReadU16(image, image::kBiBitCount), 24);
    EXPECT_EQ(image::ReadU32(image, image::kBiSize), 40u);
    EXPECT_EQ(image::ReadU32(image, image::kBfOffBits), 54u);
    // Three pixels take 9 bytes, padded to 12 for each of the two rows, after 14 + 40 bytes of
    // headers.
    EXPECT_EQ(image::ReadU32(image, image::kBfSize), 54u + 2 * 12);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const int p = image::PixelOffset(image, x, y);
        // The image stores blue first, so red is read from p + 2.
        const Colour got{image.data()[p + 2], image.data()[p + 1], image.data()[p]};
        const Colour want = c.expected(x, y);
        EXPECT_TRUE(got == want) << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " "
                                 << int(got.b);
      }
    }
  }
}

struct RefusedCase {
  std::string name;
  Bytes dib;
  const char* message;
};

std::vector<RefusedCase> RefusedCases() {
  const Bytes good = Join({Header(40, 3, 2, 24, kRgb, 0), Rows(3, 24, false, Bgr)});
  Bytes cut = good;
  // The good block has 40 + 24 = 64 bytes; this leaves 63.
  cut.resize(cut.size() - 1);
  Bytes headerBeyond = good;
  headerBeyond[0] = 200;  // biSize 200 in a block of 64 bytes
  // At four bytes an entry the table would take 2^34 - 4 bytes, which wraps to -4 in 32 bits, so a
  // size check done in that width could let the block through.
  Bytes hugeTable = Join({Header(40, 3, 2, 24, kRgb, 0xFFFFFFFF), Rows(3, 24, false, Bgr)});
  // The missing palette needs 256 entries, 1024 bytes, where only 16 follow the header. The cut
  // bit fields have 4 of their 12 mask bytes. The last block is too short as well, yet its
  // dimensions must give the out-of-memory message.
  return {
      {"shorter than a header", Bytes(39, 0), kUnreadableClipboardMessage},
      {"a core header", Join({Header(12, 3, 2, 24, kRgb, 0), Rows(3, 24, false, Bgr)}),
       kUnreadableClipboardMessage},
      {"header size beyond the block", headerBeyond, kUnreadableClipboardMessage},
      {"rows one byte short", cut, kUnreadableClipboardMessage},
      {"a full palette that is not there",
       Join({Header(40, 3, 2, 8, kRgb, 0), Table(kTwo),
             Rows(3, 8, false, [](int x, int y) { return std::uint32_t(3 * y + x); })}),
       kUnreadableClipboardMessage},
      {"a colour table of 2^32 - 1 entries", hugeTable, kUnreadableClipboardMessage},
      {"bit fields cut off", Join({Header(40, 3, 2, 16, kBitFields, 0), Bytes(4, 0)}),
       kUnreadableClipboardMessage},
      {"no width", Join({Header(40, 0, 2, 24, kRgb, 0), Rows(3, 24, false, Bgr)}),
       kUnreadableClipboardMessage},
      {"7 bits", Join({Header(40, 3, 2, 7, kRgb, 0), Rows(3, 24, false, Bgr)}),
       kUnreadableClipboardMessage},
      {"run-length encoded", Join({Header(40, 3, 2, 8, kRle8, 2), Table(kTwo), Bytes(16, 0)}),
       image::kCompressedMessage},
      {"more pixels than any block holds",
       Join({Header(40, 0x7FFFFFFF, 0x7FFFFFFF, 24, kRgb, 0), Bytes(64, 0)}),
       image::kOutOfMemoryMessage},
  };
}

TEST(ClipboardDib, MalformedOrHugeBitmapsAreRefusedWithTheirMessage) {
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    const DibImage result = ImageFromDib(c.dib.data(), c.dib.size());
    EXPECT_EQ(result.image, nullptr);
    ASSERT_NE(result.message, nullptr);
    EXPECT_STREQ(result.message, c.message);
  }
  // A null block is refused even though a non-zero size comes with it.
  EXPECT_STREQ(ImageFromDib(nullptr, 100).message, kUnreadableClipboardMessage);
}

// The rows a clipboard block ends with are read no further than its size says, even when
// the bytes after it would complete them.
TEST(ClipboardDib, ReadsNothingBeyondTheGivenSize) {
  const Bytes good = Join({Header(40, 3, 2, 24, kRgb, 0), Rows(3, 24, false, Bgr)});
  const DibImage whole = ImageFromDib(good.data(), good.size());
  ASSERT_NE(whole.image, nullptr);
  // One stored row less: the size says 52 bytes while the buffer still holds all 64.
  const DibImage shorter = ImageFromDib(good.data(), good.size() - 12);
  EXPECT_EQ(shorter.image, nullptr);
  EXPECT_STREQ(shorter.message, kUnreadableClipboardMessage);
}

}  // namespace
}  // namespace pixmuta::ui
