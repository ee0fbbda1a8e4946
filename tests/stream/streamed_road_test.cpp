// The road a band of rows at a time against the whole image's road, over a generated table
// of filters, PPM and PGM files, sizes and bands: the same output bytes, the same notes and
// failures, the same texts shown and the same machine after.

#include <gtest/gtest.h>

#include <string>

#include "cli/jpeg_fixture.h"
#include "cli/png_fixture.h"
#include "stream_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli::testing {
namespace {

// clang-format off
const Filter kFilters[] = {
    {"r", "g", "b"},
    {"255-r", "255-g", "255-b"},
    {"r*0.393+g*0.769+b*0.189", "r*0.349+g*0.686+b*0.168", "r*0.272+g*0.534+b*0.131"},
    {"(r+g+b)/3", "(r+g+b)/3", "(r+g+b)/3"},  // grey: PGM holds it
    {"R(x,y-1)", "G(x,y+2)", "B(x-1,y)"},     // reads outside the image fail at the edges
    {"(R(x-1,y-1)+R(x,y-1)+R(x+1,y-1)+R(x-1,y)+r+R(x+1,y)+R(x-1,y+1)+R(x,y+1)+R(x+1,y+1))/9",
     "(G(x,y-1)+2*g+G(x,y+1))/4", "(B(x,y-3)+B(x,y+3))/2"},
    {"a=y, R(x,a-2)", "c=y+1, G(x,c)", "if(x>1, B(x,y-1), B(x,y+1))"},
    {"l=max(x-1,0), m=min(x+1,width-1), o=max(y-1,0), p=min(y+1,height-1), "
     "(R(l,o)+R(x,o)+R(m,o)+R(l,y)+r+R(m,y)+R(l,p)+R(x,p)+R(m,p))/9",
     "(G(l,o)+G(x,p))/2", "B(x,min(y+2,bottom))+B(x,max(y-2,top))"},  // positions kept inside
    {"a=y-2, R(x,a)", "a", "G(x,a+3)"},  // computed in red, read by green and blue
    {"1/(x-2)", "g", "sqrt(y-3)"},              // failures with their messages
    {"R(x+0.5,y-0.5)", "G(x,y+0.9)", "x*y+width-height"},
};
// clang-format on

const PnmKind kKinds[] = {{"P6", 255}, {"P5", 255},   {"P3", 255},
                          {"P2", 100}, {"P6", 65535}, {"P5", 1000}};

struct Size {
  int width;
  int height;
};
const Size kSizes[] = {{1, 1}, {6, 1}, {1, 9}, {5, 23}};

// Threads and rows to a band: one row, band edges inside the reach, a band larger than the
// image, the default.
const struct {
  int threads;
  int bandRows;
} kBands[] = {{1, 1}, {3, 2}, {2, 5}, {4, 64}, {1, 0}};

const BmpShape kBmpShapes[] = {
    {"bottom-up"},
    {"top-down", true},
    {"a 124-byte header, a gap before the rows", false, 124, 9},
    {"bytes after the rows", true, 40, 0, 5},
    {"bfSize short of the rows", false, 40, 0, 0, true},
};

std::string Describe(const Filter& filter) {
  return std::string(filter.red) + " | " + filter.green + " | " + filter.blue;
}

void ExpectSameRoads(const RoadOutcome& whole, const RoadOutcome& streamed) {
  EXPECT_TRUE(streamed.streamed);
  EXPECT_EQ(whole.filtered, streamed.filtered);
  EXPECT_EQ(whole.written, streamed.written);
  EXPECT_EQ(whole.failure.text, streamed.failure.text);
  EXPECT_EQ(whole.failure.aboutOutput, streamed.failure.aboutOutput);
  EXPECT_EQ(whole.lossNote, streamed.lossNote);
  EXPECT_EQ(whole.note, streamed.note);
  EXPECT_EQ(whole.outputExists, streamed.outputExists);
  EXPECT_TRUE(whole.output == streamed.output) << "the output files differ";
  EXPECT_EQ(whole.texts, streamed.texts);
  ExpectSameMachine(*whole.machine, *streamed.machine);
}

// Both roads over one input file, every filter, band and output format, with and without
// --strict.
void CompareRoads(const pixmuta::testing::TempDir& dir, const std::filesystem::path& input,
                  const std::string& what) {
  for (const Filter& filter : kFilters) {
    for (const auto& band : kBands) {
      for (ImageFormat format : {ImageFormat::kPpm, ImageFormat::kPgm, ImageFormat::kBmp,
                                 ImageFormat::kPng, ImageFormat::kJpeg}) {
        for (bool strict : {false, true}) {
          // --strict changes what is told, not the rows: one band of each kind is enough.
          if (strict && band.bandRows != 2) continue;
          SCOPED_TRACE(Describe(filter) + " on " + what + ", " + std::to_string(band.threads) +
                       " threads, " + std::to_string(band.bandRows) + " rows a band, " +
                       FormatExtension(format) + (strict ? ", strict" : ""));
          const char* extension = FormatExtension(format);
          const auto wholeOut = dir / (std::string("whole") + extension);
          const auto streamedOut = dir / (std::string("streamed") + extension);
          std::filesystem::remove(wholeOut);
          std::filesystem::remove(streamedOut);
          ImageRequest request = FilterRequest(filter, strict, band.threads);
          if (format == ImageFormat::kJpeg && strict) request.quality = 92;
          const RoadOutcome whole = WholeRoad(request, input, wholeOut, format);
          const RoadOutcome streamed =
              StreamedRoad(request, input, streamedOut, format, band.bandRows);
          ExpectSameRoads(whole, streamed);
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

std::string SizeText(const Size& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

TEST(StreamedRoad, GivesWhatTheWholeRoadGivesForPpmAndPgm) {
  pixmuta::testing::TempDir dir;
  for (const PnmKind& kind : kKinds) {
    for (const Size& size : kSizes) {
      const bool colour = kind.kind[1] == '6' || kind.kind[1] == '3';
      const auto input =
          dir.Write(colour ? "in.ppm" : "in.pgm", PnmFile(kind, size.width, size.height));
      CompareRoads(
          dir, input,
          std::string(kind.kind) + " " + std::to_string(kind.maxval) + " " + SizeText(size));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(StreamedRoad, GivesWhatTheWholeRoadGivesForBmp) {
  pixmuta::testing::TempDir dir;
  for (const BmpShape& shape : kBmpShapes) {
    for (const Size& size : kSizes) {
      const auto input = dir.Write("in.bmp", BmpFile(shape, size.width, size.height));
      CompareRoads(dir, input, std::string("a BMP, ") + shape.name + ", " + SizeText(size));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A PNG of the layout with samples in a pattern, some of them transparent where it has alpha.
std::string PatternPng(int colourType, int depth, int width, int height, bool interlaced) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = colourType;
  layout.depth = depth;
  layout.interlaced = interlaced;
  const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
  const unsigned top = (1u << depth) - 1;
  for (int i = 0; i < width * height * channels; ++i) {
    layout.samples.push_back(static_cast<unsigned>(i * 2654435761u >> 7) % (top + 1));
  }
  if (colourType == 3) {
    for (unsigned entry = 0; entry <= top; ++entry) {
      layout.palette.insert(layout.palette.end(), {std::uint8_t(entry * 37),
                                                   std::uint8_t(entry * 91), std::uint8_t(entry)});
    }
  }
  return MakePng(layout);
}

TEST(StreamedRoad, GivesWhatTheWholeRoadGivesForPng) {
  pixmuta::testing::TempDir dir;
  const struct {
    const char* what;
    int colourType;
    int depth;
  } kinds[] = {{"RGB", 2, 8}, {"RGBA", 6, 8}, {"grey of 16 bits", 0, 16}, {"a palette", 3, 4}};
  for (const auto& kind : kinds) {
    for (const Size& size : {Size{1, 1}, Size{5, 23}}) {
      const std::string png =
          PatternPng(kind.colourType, kind.depth, size.width, size.height, false);
      ASSERT_FALSE(png.empty());
      // Its name says nothing: the bytes tell a PNG.
      const auto input = dir.Write("in.img", png);
      CompareRoads(dir, input, std::string("a PNG, ") + kind.what + ", " + SizeText(size));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(StreamedRoad, GivesWhatTheWholeRoadGivesForJpeg) {
  pixmuta::testing::TempDir dir;
  const struct {
    const char* what;
    int components;
    bool progressive;
    int restartInterval;
  } kinds[] = {
      {"colour", 3, false, 0}, {"grey", 1, false, 0}, {"with restart markers", 3, false, 2}};
  for (const auto& kind : kinds) {
    for (const Size& size : {Size{1, 1}, Size{6, 1}, Size{13, 37}}) {
      JpegLayout layout;
      layout.width = size.width;
      layout.height = size.height;
      layout.components = kind.components;
      layout.progressive = kind.progressive;
      layout.restartInterval = kind.restartInterval;
      for (int i = 0; i < size.width * size.height * kind.components; ++i) {
        layout.samples.push_back(static_cast<std::uint8_t>(i * 2654435761u >> 9));
      }
      const auto input = dir.Write("in.img", MakeJpeg(layout));
      CompareRoads(dir, input, std::string("a JPEG, ") + kind.what + ", " + SizeText(size));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A PNG damaged after its rows is found so only once the streamed road has run its rows:
// it fails as the whole road does, with the same message, and writes nothing, though it has
// shown its progress on the way and its machine has run.
TEST(StreamedRoad, FailsAsTheWholeRoadOnAPngDamagedAfterItsRows) {
  pixmuta::testing::TempDir dir;
  std::string damaged = PatternPng(2, 8, 5, 23, false);
  damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x55);
  const auto input = dir.Write("damaged.png", damaged);
  for (const auto& band : kBands) {
    for (ImageFormat format : {ImageFormat::kPpm, ImageFormat::kBmp, ImageFormat::kPng}) {
      const ImageRequest request = FilterRequest({"255-r", "R(x,y-1)", "b"}, false, band.threads);
      const auto wholeOut = dir / (std::string("whole") + FormatExtension(format));
      const auto streamedOut = dir / (std::string("streamed") + FormatExtension(format));
      const RoadOutcome whole = WholeRoad(request, input, wholeOut, format);
      const RoadOutcome streamed = StreamedRoad(request, input, streamedOut, format, band.bandRows);
      EXPECT_TRUE(streamed.streamed);
      EXPECT_FALSE(whole.filtered);
      EXPECT_FALSE(streamed.filtered);
      EXPECT_EQ(whole.failure.text, streamed.failure.text);
      EXPECT_NE(whole.failure.text.find("CRC"), std::string::npos) << whole.failure.text;
      EXPECT_EQ(whole.lossNote, streamed.lossNote);
      EXPECT_EQ(whole.note, streamed.note);
      EXPECT_FALSE(streamed.outputExists);
    }
  }
}

// Each of these takes the whole road, and the streamed one leaves nothing behind.
TEST(StreamedRoad, LeavesToTheWholeRoadWhatItCannotProve) {
  pixmuta::testing::TempDir dir;
  const auto input = dir.Write("in.ppm", PnmFile({"P6", 255}, 4, 6));
  const auto misnamed = dir.Write("in.pnm", PnmFile({"P6", 255}, 4, 6));
  const auto shortFile = dir.Write("short.ppm", std::string("P6\n4 6\n255\nabc"));
  const auto interlaced = dir.Write("interlaced.png", PatternPng(2, 8, 4, 6, true));
  JpegLayout turnedLayout;
  turnedLayout.width = 4;
  turnedLayout.height = 6;
  turnedLayout.samples.assign(4 * 6 * 3, 99);
  turnedLayout.app1 = ExifWithOrientation(6);
  const auto turned = dir.Write("turned.jpg", MakeJpeg(turnedLayout));
  turnedLayout.app1.clear();
  turnedLayout.progressive = true;
  const auto progressive = dir.Write("progressive.jpg", MakeJpeg(turnedLayout));
  BmpShape eightBits{"8 bits"};
  eightBits.bits = 8;
  const auto palette = dir.Write("palette.bmp", BmpFile(eightBits, 4, 6));
  const struct {
    Filter filter;
    const std::filesystem::path* input;
    ImageFormat format;
    bool select;
  } cases[] = {
      {{"R(x,0)", "g", "b"}, &input, ImageFormat::kPpm, false},                // a fixed row
      {{"R(x,height-1-y)", "g", "b"}, &input, ImageFormat::kPpm, false},       // a mirror
      {{"t=t+r, t", "g", "b"}, &input, ImageFormat::kPpm, false},              // carried along
      {{"q=1/x, a=y-2, R(x,a)", "a", "b"}, &input, ImageFormat::kPpm, false},  // 1/x may fail first
      {{"rand()*255", "g", "b"}, &input, ImageFormat::kPpm, false},
      {{"255-r", "g", "b"}, &input, ImageFormat::kPpm, true},       // a selection
      {{"255-r", "g", "b"}, &input, ImageFormat::kWebp, false},     // a format that does not stream
      {{"255-r", "g", "b"}, &palette, ImageFormat::kBmp, false},    // a BMP of 8 bits
      {{"255-r", "g", "b"}, &misnamed, ImageFormat::kPpm, false},   // opened by its name
      {{"255-r", "g", "b"}, &shortFile, ImageFormat::kPpm, false},  // refused before a row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filter.red) + " on " + c.input->filename().u8string() + " to " +
                 FormatExtension(c.format) + (c.select ? ", a selection" : ""));
    ImageRequest request = FilterRequest(c.filter, false, 2);
    if (c.select) request.selection = image::SelectionRect{0, 0, 3, 5};
    const auto output = dir / (std::string("out") + FormatExtension(c.format));
    const RoadOutcome streamed = StreamedRoad(request, *c.input, output, c.format, 2);
    EXPECT_FALSE(streamed.streamed);
    EXPECT_FALSE(streamed.outputExists);
    EXPECT_TRUE(streamed.texts.empty());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 7);  // the inputs alone: no file of a save begun and left
  }
}

}  // namespace
}  // namespace pixmuta::cli::testing
