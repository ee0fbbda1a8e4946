#include "image/open_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bmp_builder.h"
#include "image/messages.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;

TEST(OpenImageFile, ChoosesTheReaderByProbe) {
  TempDir dir;
  testing::TestBmp tiny;
  tiny.rows = {{1, 2, 3}};
  const auto bmp = testing::BuildBmp(tiny);
  const std::string ppm = "P6\n1 1\n255\nabc";
  // The files are written while the table is built, so dir must outlive the loop. The 100000 x
  // 100000 header promises 30,000,000,000 sample bytes and none follow, so that file must be
  // refused.
  struct Case {
    const char* label;
    fs::path path;
    // Null marks a file that must open.
    const char* message;
  } cases[] = {
      {"BMP", dir.Write("a.bmp", bmp), nullptr},
      {"PPM", dir.Write("a.ppm", ppm), nullptr},
      {"P6 under a .pgm name", dir.Write("a.pgm", ppm), nullptr},
#ifdef _WIN32
      // Any other name is the Windows Imaging Component's on Windows, and it decodes BMP.
      {"BMP under another name", dir.Write("a.dib", bmp), nullptr},
#else
      {"BMP under another name", dir.Write("a.dib", bmp), kCannotOpenMessage},
#endif
      {"PPM under a .bmp name", dir.Write("b.bmp", ppm + std::string(30, 'x')), kCannotOpenMessage},
      {"P4 bitmap", dir.Write("c.ppm", std::string("P4\n1 1\n\x80")), kCannotOpenMessage},
      {"PPM with a broken header", dir.Write("d.ppm", std::string("P6\n1\n")), kCannotOpenMessage},
      {"PPM with fewer samples than its header promises",
       dir.Write("e.ppm", std::string("P6\n100000 100000\n255\n")), kCannotOpenMessage},
      {"missing file", dir / "missing.bmp", kCannotOpenMessage},
  };
  for (const Case& c : cases) {
    OpenedImage opened = OpenImageFile(c.path);
    if (c.message == nullptr) {
      ASSERT_TRUE(opened.image) << c.label;
      EXPECT_EQ(ReadU16(*opened.image, kBiBitCount), 24) << c.label;
      EXPECT_EQ(opened.message, nullptr) << c.label;
    } else {
      EXPECT_FALSE(opened.image) << c.label;
      ASSERT_NE(opened.message, nullptr) << c.label;
      EXPECT_STREQ(opened.message, c.message) << c.label;
    }
  }
}

fs::path GuiFile(const char* name) {
  return fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name;
}

// The format the program writes a file in to keep it what it is: that of its bytes, whatever
// its name; none for a format it only reads, and none when it did not open.
TEST(OpenImageFile, TellsTheFormatItsBytesAreWrittenIn) {
  TempDir dir;
  testing::TestBmp tiny;
  tiny.rows = {{1, 2, 3}};
  const ImagePtr image =
      std::move(OpenImageFile(dir.Write("grey.bmp", testing::BuildBmp(tiny))).image);
  ASSERT_TRUE(image);
  std::vector<std::uint8_t> png, jpeg;
  std::string problem;
  ASSERT_TRUE(EncodeImage(*image, WriteFormat::kPng, png, problem)) << problem;
  ASSERT_TRUE(EncodeImage(*image, WriteFormat::kJpeg, jpeg, problem)) << problem;
  struct Case {
    const char* label;
    fs::path path;
    std::optional<WriteFormat> format;
  } cases[] = {
      {"BMP", dir.Write("a.bmp", testing::BuildBmp(tiny)), WriteFormat::kBmp},
      {"binary PPM", dir.Write("a.ppm", std::string("P6\n1 1\n255\nabc")), WriteFormat::kPpm},
      {"plain PPM", dir.Write("b.ppm", std::string("P3\n1 1\n255\n1 2 3\n")), WriteFormat::kPpm},
      {"binary PGM", dir.Write("a.pgm", std::string("P5\n1 1\n255\na")), WriteFormat::kPgm},
      {"plain PGM", dir.Write("b.pgm", std::string("P2\n1 1\n255\n7\n")), WriteFormat::kPgm},
      {"P6 under a .pgm name", dir.Write("c.pgm", std::string("P6\n1 1\n255\nabc")),
       WriteFormat::kPpm},
#ifdef _WIN32
      // The Open sequence reads PNG through the Windows Imaging Component alone.
      {"PNG", dir.Write("a.png", std::string(png.begin(), png.end())), WriteFormat::kPng},
#endif
      {"JPEG", dir.Write("a.jpg", std::string(jpeg.begin(), jpeg.end())), WriteFormat::kJpeg},
      {"JPEG under a .png name", dir.Write("b.png", std::string(jpeg.begin(), jpeg.end())),
       WriteFormat::kJpeg},
      {"GIF", GuiFile("frames.gif"), std::nullopt},
      {"TIFF", GuiFile("pages.tif"), std::nullopt},
  };
  for (const Case& c : cases) {
    const OpenedImage opened = OpenImageFile(c.path);
    EXPECT_TRUE(opened.image) << c.label;
    EXPECT_EQ(c.format, opened.format) << c.label;
  }
  for (const fs::path& failing : {GuiFile("broken.png"), dir / "missing.bmp"}) {
    const OpenedImage opened = OpenImageFile(failing);
    EXPECT_FALSE(opened.image) << failing;
    EXPECT_FALSE(opened.format) << failing;
  }
}

// Bytes whose format is told by their first bytes, as standard input's are, open as a file of
// that format's name does: the same image to the byte, the same message, the same losses.
TEST(OpenImageAs, OpensBytesAsTheFileOfTheFormatsNameOpens) {
  struct Case {
    std::string label;
    std::vector<std::uint8_t> bytes;
    ReadFormat format;
  };
  std::vector<Case> cases;
  const auto text = [](const std::string& t) {
    return std::vector<std::uint8_t>(t.begin(), t.end());
  };
  for (const std::uint16_t bits : {1, 4, 8, 16, 24, 32}) {
    for (const bool core : {false, true}) {
      if (core && (bits == 16 || bits == 32)) continue;
      testing::TestBmp bmp;
      bmp.width = 3;
      bmp.height = 2;
      bmp.bitCount = bits;
      bmp.coreHeader = core;
      if (bits <= 8) bmp.palette = {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}};
      const std::size_t rowBytes = (std::size_t(bits) * 3 + 7) / 8;
      for (int row = 0; row < 2; ++row) {
        std::vector<std::uint8_t> stored(rowBytes);
        for (std::size_t i = 0; i < rowBytes; ++i) stored[i] = std::uint8_t(i * 37 + row * 11);
        if (bits <= 8) std::fill(stored.begin(), stored.end(), std::uint8_t(bits == 8 ? 1 : 0x12));
        bmp.rows.push_back(stored);
      }
      std::vector<std::uint8_t> file = testing::BuildBmp(bmp);
      const std::string label = std::to_string(bits) + "-bit" + (core ? " core" : "");
      cases.push_back({label, file, ReadFormat::kBmp});
      std::vector<std::uint8_t> cut(file.begin(), file.end() - 3);
      cases.push_back({label + " cut short", cut, ReadFormat::kBmp});
      if (!core) {
        std::vector<std::uint8_t> rle = file;
        testing::Patch32(rle, 30, 1);
        cases.push_back({label + " compressed", rle, ReadFormat::kBmp});
        std::vector<std::uint8_t> large = file;
        testing::Patch32(large, 2, std::uint32_t(file.size() + 1));
        cases.push_back({label + " bfSize past the end", large, ReadFormat::kBmp});
      }
    }
  }
  cases.push_back({"BM in 26 bytes", text("BM" + std::string(24, '\0')), ReadFormat::kBmp});
  for (const char* kind : {"P6", "P3", "P5", "P2"}) {
    const bool plain = kind[1] == '3' || kind[1] == '2';
    const int samples = (kind[1] == '6' || kind[1] == '3') ? 6 : 2;
    for (const int maxval : {255, 1023, 65535}) {
      std::string raster;
      for (int i = 0; i < samples * (maxval > 255 && !plain ? 2 : 1); ++i) {
        raster +=
            plain ? std::to_string(i * 40 % (maxval + 1)) + " " : std::string(1, char(i * 41));
      }
      const std::string header = std::string(kind) + "\n2 1\n" + std::to_string(maxval) + "\n";
      const std::string label = std::string(kind) + " maxval " + std::to_string(maxval);
      cases.push_back({label, text(header + raster), ReadFormat::kPnm});
      cases.push_back({label + " cut short", text(header + raster.substr(0, 1)), ReadFormat::kPnm});
    }
  }
  cases.push_back({"P4", text("P4\n1 1\n\x80"), ReadFormat::kPnm});
  cases.push_back({"a header alone", text("P6\n1\n"), ReadFormat::kPnm});

  TempDir dir;
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path path = dir.Write(c.format == ReadFormat::kBmp ? "as.bmp" : "as.ppm", c.bytes);
    const OpenedImage fromFile = OpenImageFile(path);
    BufferSource source(std::move(c.bytes));
    const OpenedImage fromBytes = OpenImageAs(c.format, source);
    ASSERT_EQ(fromBytes.image != nullptr, fromFile.image != nullptr);
    if (fromFile.image) {
      EXPECT_EQ(fromBytes.image->bytes, fromFile.image->bytes);
      EXPECT_EQ(fromBytes.losses.reducedFromBits, fromFile.losses.reducedFromBits);
      EXPECT_EQ(fromBytes.losses.alphaOnBlack, fromFile.losses.alphaOnBlack);
      EXPECT_EQ(fromBytes.losses.alphaDropped, fromFile.losses.alphaDropped);
    } else {
      ASSERT_NE(fromFile.message, nullptr);
      ASSERT_NE(fromBytes.message, nullptr);
      EXPECT_STREQ(fromBytes.message, fromFile.message);
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
