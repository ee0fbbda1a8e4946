// GIF read natively through giflib: the first frame's pixels, its transparency on black,
// interlaced frames put right, and files that cannot hold what they claim refused at once.
#ifndef _WIN32
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoded_rgb.h"
#include "image/gif_codec.h"
#include "image/image_codecs.h"

namespace pixmuta::image {
namespace {

using testing::ExpectRefused;
using testing::RgbOf;

int WriteToVector(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

struct Frame {
  int width, height;
  std::vector<GifPixelType> indices;  // top row first
  bool interlaced = false;
  int transparent = -1;
};

// A GIF made by giflib: a 4-colour global palette, one or more frames.
std::vector<std::uint8_t> MakeGif(const std::vector<Frame>& frames) {
  static const GifColorType kColours[4] = {{200, 10, 20}, {30, 180, 40}, {50, 60, 250}, {9, 8, 7}};
  std::vector<std::uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToVector, &error);
  EXPECT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  ColorMapObject* palette = GifMakeMapObject(4, kColours);
  EXPECT_EQ(EGifPutScreenDesc(gif, frames[0].width, frames[0].height, 2, 0, palette), GIF_OK);
  for (const Frame& frame : frames) {
    if (frame.transparent >= 0) {
      GraphicsControlBlock control{};
      control.TransparentColor = frame.transparent;
      GifByteType extension[4];
      const std::size_t size = EGifGCBToExtension(&control, extension);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(size), extension), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, frame.interlaced, nullptr),
              GIF_OK);
    // An interlaced frame's rows go in the order of its passes.
    std::vector<int> order;
    for (int y = 0; y < frame.height; ++y) order.push_back(y);
    if (frame.interlaced) {
      order.clear();
      const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int y = start[pass]; y < frame.height; y += step[pass]) order.push_back(y);
      }
    }
    for (int y : order) {
      std::vector<GifPixelType> row(frame.indices.begin() + y * frame.width,
                                    frame.indices.begin() + (y + 1) * frame.width);
      EXPECT_EQ(EGifPutLine(gif, row.data(), frame.width), GIF_OK);
    }
  }
  GifFreeMapObject(palette);
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return bytes;
}

// The colours of the indices as the reader must give them, the transparent one black.
std::vector<std::uint8_t> Expected(const Frame& frame) {
  static const std::uint8_t kRgb[4][3] = {{200, 10, 20}, {30, 180, 40}, {50, 60, 250}, {9, 8, 7}};
  std::vector<std::uint8_t> rgb;
  for (GifPixelType index : frame.indices) {
    if (index == frame.transparent) {
      rgb.insert(rgb.end(), {0, 0, 0});
    } else {
      rgb.insert(rgb.end(), kRgb[index], kRgb[index] + 3);
    }
  }
  return rgb;
}

std::vector<GifPixelType> Indices(int width, int height) {
  std::vector<GifPixelType> indices;
  for (int i = 0; i < width * height; ++i) indices.push_back(GifPixelType((i * 7 + i / width) % 4));
  return indices;
}

TEST(GifRead, FramesDecodeToTheirPalettesColours) {
  struct Case {
    const char* what;
    Frame frame;
    bool alphaOnBlack;
  } cases[] = {
      {"plain", {5, 3, Indices(5, 3)}, false},
      {"one pixel", {1, 1, {2}}, false},
      {"interlaced, 11 rows", {3, 11, Indices(3, 11), true}, false},
      {"index 1 transparent", {4, 4, Indices(4, 4), false, 1}, true},
      {"interlaced, index 3 transparent", {6, 9, Indices(6, 9), true, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage decoded = DecodeImage(ReadFormat::kGif, MakeGif({c.frame}));
    ASSERT_NE(decoded.image, nullptr) << decoded.problem;
    EXPECT_EQ(ImageWidth(*decoded.image), c.frame.width);
    EXPECT_EQ(ImageHeight(*decoded.image), c.frame.height);
    EXPECT_EQ(RgbOf(*decoded.image), Expected(c.frame));
    EXPECT_EQ(decoded.losses.alphaOnBlack, c.alphaOnBlack);
  }
}

TEST(GifRead, OnlyTheFirstFrameIsRead) {
  const Frame first{4, 2, Indices(4, 2)};
  const Frame second{4, 2, std::vector<GifPixelType>(8, 3)};
  const DecodedImage decoded = DecodeImage(ReadFormat::kGif, MakeGif({first, second}));
  ASSERT_NE(decoded.image, nullptr) << decoded.problem;
  EXPECT_EQ(RgbOf(*decoded.image), Expected(first));
}

TEST(GifRead, SignatureIsKnownByItsBytes) {
  const std::vector<std::uint8_t> gif = MakeGif({{2, 2, Indices(2, 2)}});
  EXPECT_EQ(ReadFormatOf(gif.data(), gif.size()), ReadFormat::kGif);
  const std::string other = "GIF88a-and-more";
  EXPECT_FALSE(IsGifData(reinterpret_cast<const std::uint8_t*>(other.data()), other.size()));
  EXPECT_FALSE(IsGifData(gif.data(), 5));
}

// A screen and frame claiming 26000 x 26000 in a hundred bytes.
std::vector<std::uint8_t> HostileGif() {
  std::vector<std::uint8_t> bytes = {'G',  'I', 'F', '8', '9',  'a',  0x90, 0x65, 0x90, 0x65,
                                     0x80, 0,   0,   0,   0,    0,    255,  255,  255,  ',',
                                     0,    0,   0,   0,   0x90, 0x65, 0x90, 0x65, 0,    2};
  bytes.resize(100, 0);
  return bytes;
}

TEST(GifRead, BadFilesAreRefusedWithTheirReason) {
  const std::vector<std::uint8_t> good = MakeGif({{8, 8, Indices(8, 8)}});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string problem;  // empty: any reason
  } cases[] = {
      {"26000 x 26000 in 100 bytes", HostileGif(),
       "the file is too short for a 26000 x 26000 image"},
      {"the trailer and no frame",
       {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'},
       "the GIF holds no image"},
      {"cut in its frame", {good.begin(), good.begin() + long(good.size()) - 8}, ""},
      {"the signature alone", {good.begin(), good.begin() + 6}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(ReadFormat::kGif, c.bytes, c.problem);
  }
}

}  // namespace
}  // namespace pixmuta::image
#endif
