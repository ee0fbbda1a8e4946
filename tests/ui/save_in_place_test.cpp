#include "ui/logic/save_in_place.h"

#include <gtest/gtest.h>

#include <optional>

#include "filter/test_image.h"

namespace pixmuta::ui {
namespace {

using filter::testing::MakeUniformImage;
using filter::testing::Rgb;
using filter::testing::SetPixel;
using image::WriteFormat;

// The open file is written back in the format of its bytes only when its name says the same
// format; every other case goes to Save as (none).
TEST(SaveInPlaceFormat, TheBytesFormatWhenTheNameAgrees) {
  const image::ImagePtr grey = MakeUniformImage(3, 2, Rgb{9, 9, 9});
  const struct {
    std::optional<WriteFormat> bytes;
    const char* path;
    std::optional<WriteFormat> written;
  } cases[] = {
      {WriteFormat::kBmp, "pics/a.bmp", WriteFormat::kBmp},
      {WriteFormat::kBmp, "pics/a.BMP", WriteFormat::kBmp},
      {WriteFormat::kPpm, "pics/a.ppm", WriteFormat::kPpm},
      {WriteFormat::kPgm, "pics/a.pgm", WriteFormat::kPgm},
      {WriteFormat::kPng, "pics/a.png", WriteFormat::kPng},
      {WriteFormat::kJpeg, "pics/a.jpg", WriteFormat::kJpeg},
      {WriteFormat::kJpeg, "pics/a.JPEG", WriteFormat::kJpeg},
      {WriteFormat::kJpeg, "pics/a.jpe", WriteFormat::kJpeg},
      {WriteFormat::kJpeg, "pics/a.jfif", WriteFormat::kJpeg},
      {WriteFormat::kJpeg, "pics/a.png", std::nullopt},  // the name and the bytes disagree
      {WriteFormat::kPng, "pics/a.jpg", std::nullopt},
      {WriteFormat::kPpm, "pics/a.pgm", std::nullopt},  // P6 bytes under a PGM name
      {WriteFormat::kPng, "pics/a", std::nullopt},      // the name says no format
      {WriteFormat::kWebp, "pics/a.webp", std::nullopt},
      {std::nullopt, "pics/a.gif", std::nullopt},  // read, never written
      {std::nullopt, "pics/a.tif", std::nullopt},
      {WriteFormat::kBmp, "", std::nullopt},  // made in memory: no file yet
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.written, SaveInPlaceFormat(c.bytes, c.path, *grey)) << c.path;
  }
}

TEST(SaveInPlaceFormat, APgmNoLongerGreyGoesToSaveAs) {
  const image::ImagePtr image = MakeUniformImage(3, 2, Rgb{9, 9, 9});
  ASSERT_EQ(WriteFormat::kPgm, SaveInPlaceFormat(WriteFormat::kPgm, "a.pgm", *image));
  SetPixel(*image, 2, 1, Rgb{9, 9, 10});
  EXPECT_EQ(std::nullopt, SaveInPlaceFormat(WriteFormat::kPgm, "a.pgm", *image));
  // A PPM keeps its colours.
  EXPECT_EQ(WriteFormat::kPpm, SaveInPlaceFormat(WriteFormat::kPpm, "a.ppm", *image));
}

}  // namespace
}  // namespace pixmuta::ui
