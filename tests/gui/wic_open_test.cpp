// Opening the formats beyond BMP, PPM and PGM: a PNG of every colour type, a JPEG turned
// upright by its EXIF orientation (through libjpeg-turbo), and through the Windows Imaging
// Component the first frame of a GIF, the first page of a TIFF and an icon, each against the
// pixels ImageMagick read from it; and the files refused.

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) {
  return WinePath(fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name);
}

// NAME.expected.ppm beside NAME.EXT.
fs::path ExpectedFor(const std::string& name) {
  return Fixture(fs::path(name).stem().string() + ".expected.ppm");
}

// JPEG decoders may differ by a step or two in a channel; the lossless formats may not.
int Tolerance(const std::string& name) { return fs::path(name).extension() == ".jpg" ? 3 : 0; }

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

std::string Text(const Rgb& colour) {
  return "(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue) + ")";
}

void ExpectSamePixels(const ImagePixels& expected, const ImagePixels& actual, int tolerance) {
  ASSERT_GT(expected.width, 0) << "the expected pixels do not open";
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (!Near(expected.at(x, y), actual.at(x, y), tolerance) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << Text(expected.at(x, y))
                      << ", opened " << Text(actual.at(x, y));
      }
    }
  }
  EXPECT_EQ(0, wrong) << "pixels that differ";
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const kReadableFiles[] = {
    "palette.png",      "palette-alpha.png", "grey.png",   "grey-alpha.png", "rgb.png",
    "rgba.png",         "rgb16.png",         "rgba16.png", "grey16.png",     "interlaced.png",
    "plain.jpg",        "orientation6.jpg",  "frames.gif", "pages.tif",      "icon.ico",
    "grey-alpha16.png", "palette4.png",      "grey4.png",
};

TEST(WicOpen, EachFileOpensToThePixelsImageMagickRead) {
  for (const char* name : kReadableFiles) {
    SCOPED_TRACE(name);
    AppSession session;
    OpenByPath(Fixture(name));
    ASSERT_TRUE(HasOpenImage());
    const ImagePixels actual = CurrentImagePixels();
    ExpectSamePixels(ReadImagePixels(ExpectedFor(name)), actual, Tolerance(name));
    EXPECT_EQ(Wide("Pixmuta - ") + fs::path(name).wstring() + L" [" +
                  std::to_wstring(actual.width) + L"×" + std::to_wstring(actual.height) +
                  Wide("] (100％)"),
              FrameTitle());
    EXPECT_FALSE(IsModified());
    // The view shows it at 100 % from its top-left corner.
    EXPECT_EQ(actual.at(0, 0), ToRgb(WindowPixel(ViewWindow(), 0, 0)));
    EXPECT_EQ(actual.at(actual.width - 1, actual.height - 1),
              ToRgb(WindowPixel(ViewWindow(), actual.width - 1, actual.height - 1)));
  }
}

TEST(WicOpen, JpegIsTurnedByItsOrientation) {
  // Stored 32 x 16 with eight 8 x 8 blocks, red at the top left and black at the bottom
  // left; orientation 6 shows it turned a quarter clockwise.
  AppSession session;
  OpenByPath(Fixture("orientation6.jpg"));
  ASSERT_TRUE(HasOpenImage());
  const ImagePixels shown = CurrentImagePixels();
  ASSERT_EQ(16, shown.width);
  ASSERT_EQ(32, shown.height);
  const Rgb red{255, 0, 0}, black{0, 0, 0}, white{255, 255, 255}, magenta{255, 0, 255};
  EXPECT_PRED3(Near, red, shown.at(15, 0), 3) << Text(shown.at(15, 0));
  EXPECT_PRED3(Near, black, shown.at(0, 0), 3) << Text(shown.at(0, 0));
  EXPECT_PRED3(Near, white, shown.at(15, 31), 3) << Text(shown.at(15, 31));
  EXPECT_PRED3(Near, magenta, shown.at(0, 31), 3) << Text(shown.at(0, 31));
  // Without the orientation the same picture is 32 wide.
  OpenByPath(Fixture("plain.jpg"));
  ASSERT_TRUE(HasOpenImage());
  EXPECT_EQ(32, CurrentImagePixels().width);
  EXPECT_PRED3(Near, red, CurrentImagePixels().at(0, 0), 3);
}

TEST(WicOpen, UnicodePathOpens) {
  AppSession session;
  // ψ and 😀 have no Shift-JIS form: only the wide path reaches the file.
  const fs::path copy = session.dir() / L"写真ψ\U0001F600.png";
  fs::copy_file(Fixture("rgb.png"), copy);
  OpenByPath(copy);
  ASSERT_TRUE(HasOpenImage());
  ExpectSamePixels(ReadImagePixels(ExpectedFor("rgb.png")), CurrentImagePixels(), 0);
}

TEST(WicOpen, BmpUnderAnotherNameOpensThroughWic) {
  AppSession session;
  const fs::path dib = session.dir() / "picture.dib";
  WriteTestBmp(dib, 5, 4, PositionColour);
  OpenByPath(dib);
  ASSERT_TRUE(HasOpenImage());
  const ImagePixels pixels = CurrentImagePixels();
  ASSERT_EQ(5, pixels.width);
  ASSERT_EQ(4, pixels.height);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PositionColour(x, y), pixels.at(x, y)) << x << "," << y;
}

// An uncompressed grey TIFF of width x height whose pixels the file does not hold: its
// decoder reads the strips only when the pixels are asked for. `padding` zeros follow its
// directory, so that the file is as large as one that could hold the claim.
std::string TiffClaiming(std::uint32_t width, std::uint32_t height, std::size_t padding = 0) {
  std::string tiff("II*\0\x08\0\0\0", 8);  // little-endian, the directory at 8
  const auto put16 = [&tiff](std::uint32_t value) {
    tiff += char(value & 0xFF);
    tiff += char((value >> 8) & 0xFF);
  };
  const auto put32 = [&put16](std::uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  };
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t value;
  };
  const Entry entries[] = {
      {256, 4, width}, {257, 4, height}, {258, 3, 8},
      {259, 3, 1},     {262, 3, 1},      {273, 4, 8},
      {277, 3, 1},     {278, 4, height}, {279, 4, width * height},
  };
  put16(sizeof entries / sizeof entries[0]);
  for (const Entry& entry : entries) {
    put16(entry.tag);
    put16(entry.type);
    put32(1);
    if (entry.type == 3) {
      put16(entry.value);
      put16(0);
    } else {
      put32(entry.value);
    }
  }
  put32(0);
  return tiff + std::string(padding, '\0');
}

struct Refusal {
  const char* label;
  std::string name;  // in the session's folder
  std::function<std::string()> bytes;
  const char* message;
};

TEST(WicOpen, RefusedFilesShowTheirMessageAndKeepTheOpenImage) {
  const std::string rgb = FileBytes(Fixture("rgb.png"));
  const Refusal refusals[] = {
      {"PNG cut in its image data", "broken.png", [] { return FileBytes(Fixture("broken.png")); },
       "ファイルが開けません"},
      {"JPEG cut before its scan", "broken.jpg", [] { return FileBytes(Fixture("broken.jpg")); },
       "ファイルが開けません"},
      {"text under a .png name", "notes.png", [] { return std::string("hello\n"); },
       "ファイルが開けません"},
      {"a PNG under a .bmp name is not given to WIC", "photo.bmp", [&rgb] { return rgb; },
       "ファイルが開けません"},
      {"a PNG under a .ppm name is not given to WIC", "photo.ppm", [&rgb] { return rgb; },
       "ファイルが開けません"},
      // JPEG goes through libjpeg-turbo, as in pixmuta-cli: what it refuses, Open refuses.
      {"the photograph cut at 14,000 bytes, an end marker added", "cut.jpg",
       [] { return FileBytes(SampleImage("photo.jpg")).substr(0, 14000) + "\xFF\xD9"; },
       "ファイルが開けません"},
      {"a JPEG of 325 bytes claiming 26000 x 26000 pixels", "claims.jpg",
       [] {
         std::string jpeg = FileBytes(Fixture("plain.jpg"));
         const std::size_t frame = jpeg.find("\xFF\xC0");
         jpeg.replace(frame + 5, 4, "\x65\x90\x65\x90");
         return jpeg;
       },
       "ファイルが開けません"},
      {"a TIFF of 40000 x 40000 pixels, more than an image block holds", "huge.tif",
       [] { return TiffClaiming(40000, 40000, 256 * 1024); }, "メモリが足りません"},
      {"a TIFF of 26000 x 26000 pixels in 138 bytes, more than its file can hold", "claim.tif",
       [] { return TiffClaiming(26000, 26000, 16); }, "ファイルが開けません"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.label);
    AppSession session(SampleImage("pattern.bmp").wstring());
    ASSERT_TRUE(PumpUntil(HasOpenImage));
    const std::wstring title = FrameTitle();
    const Rgb corner = ReadImagePixels(SampleImage("pattern.bmp")).at(2, 2);
    const fs::path path = session.dir() / refusal.name;
    WriteBytes(path, refusal.bytes());
    BoxAnswers answers;
    answers.Push(IDOK);
    OpenByPath(path);
    ASSERT_EQ(1u, answers.seen().size());
    EXPECT_EQ(Wide("エラー"), answers.seen()[0].caption);
    EXPECT_PRED2(BeginsWith, answers.seen()[0].text, OpenFailureHead(refusal.message, path));
    EXPECT_TRUE(HasOpenImage());
    EXPECT_EQ(title, FrameTitle());
    EXPECT_EQ(corner, ToRgb(WindowPixel(ViewWindow(), 2, 2)));
  }
}

// The most memory the process has held at once.
std::size_t PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
             ? counters.PeakWorkingSetSize
             : 0;
}

TEST(WicOpen, AClaimItsFileCannotHoldCostsNoImage) {
  // 26000 x 26000 would be a 2 GB image: the claim in 138 bytes is refused before the image
  // is allocated.
  AppSession session(SampleImage("pattern.bmp").wstring());
  ASSERT_TRUE(PumpUntil(HasOpenImage));
  const fs::path path = session.dir() / "claim.tif";
  WriteBytes(path, TiffClaiming(26000, 26000, 16));
  const std::size_t before = PeakWorkingSet();
  ASSERT_GT(before, 0u);
  BoxAnswers answers;
  answers.Push(IDOK);
  OpenByPath(path);
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_PRED2(BeginsWith, answers.seen()[0].text, OpenFailureHead("ファイルが開けません", path));
  EXPECT_LT(PeakWorkingSet(), before + (256u << 20));
}

}  // namespace
}  // namespace pixmuta::gui_test
