/*
 * Writes small files under various names, opens each with OpenImageFile and checks the outcome. A
 * success must give a 24-bit image and no message, a failure no image and the expected message
 * text. Name and content both decide the result: the same P6 bytes open as .pgm, but are refused
 * under .bmp even with more bytes after them.
 */
#include "image/open_image.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pixmuta::image
