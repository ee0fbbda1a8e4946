// pixmuta-cli's batches: many INPUTs into --output-dir, several at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/image_codecs.h"
#include "image/open_image.h"
#include "support/saving_files.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

const fs::path kSamples = fs::path(PIXMUTA_SOURCE_DIR) / "samples";

// Every pixel's red, green and blue, top row first: a PNG or a JPEG told by its bytes, any
// other file as the program's Open reads it.
std::vector<int> Pixels(const fs::path& file) {
  const std::string text = ReadFileText(file);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::optional<image::ReadFormat> format = image::ReadFormatOf(bytes.data(), bytes.size());
  image::ImagePtr decoded;
  if (format == image::ReadFormat::kPng || format == image::ReadFormat::kJpeg) {
    decoded = image::DecodeImage(*format, bytes).image;
  } else {
    decoded = image::OpenImageFile(file).image;
  }
  EXPECT_NE(decoded, nullptr) << file;
  std::vector<int> values;
  if (!decoded) return values;
  const image::ImageBuffer& image = *decoded;
  for (int y = 0; y < image::ImageHeight(image); ++y) {
    for (int x = 0; x < image::ImageWidth(image); ++x) {
      const std::uint8_t* p = image.data() + image::PixelOffset(image, x, y);
      values.insert(values.end(), {p[2], p[1], p[0]});
    }
  }
  return values;
}

// Steps through the red values alone, at 0, 3, 6 and so on: 10, 20, 30 becomes 245, 20, 30.
std::vector<int> RedInverted(std::vector<int> values) {
  for (std::size_t i = 0; i < values.size(); i += 3) values[i] = 255 - values[i];
  return values;
}

// GoogleTest makes a new fixture object for each test, so every test starts with its own folder
// and a fresh set of inputs.
class BatchCli : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir / "in");
    fs::copy_file(kSamples / "pattern.bmp", dir / "in/pattern.bmp");
    // Renamed to photo.ppm because outputs are named after the input's stem: as pattern.ppm it
    // would compete with pattern.bmp for one output.
    fs::copy_file(kSamples / "pattern.ppm", dir / "in/photo.ppm");
    fs::copy_file(kSamples / "gray.pgm", dir / "in/gray.pgm");
    // Starts with the two letters of a BMP and has no valid header after them, so it is refused as
    // a damaged BMP.
    WriteFileText(dir / "in/broken.bmp", "BM but nothing more\n");
  }
  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }
  TempDir dir;
};

TEST_F(BatchCli, FiltersEachFileIntoTheFolderAndReportsTheOnesThatFail) {
  for (const char* jobs : {"1", "3", "16"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    fs::remove_all(dir / "out");
    const CliOutcome outcome =
        Run({"-r", "255-r", "--jobs", jobs, "--output-dir", "out", "in/pattern.bmp",
             "in/broken.bmp", "in/photo.ppm", "in/missing.ppm", "in/gray.pgm"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(u8"pixmuta-cli: in/broken.bmp: ファイルが開けません: the BMP is "
                               "damaged, cut short or of a kind that is not read\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find(
                  u8"pixmuta-cli: in/missing.ppm: ファイルが開けません: there is no such file\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << outcome.err;
    // Each in its input's format; a grey PGM's result in PPM.
    for (const auto& [input, output] :
         {std::pair{"pattern.bmp", "pattern.bmp"}, std::pair{"photo.ppm", "photo.ppm"},
          std::pair{"gray.pgm", "gray.ppm"}}) {
      SCOPED_TRACE(input);
      EXPECT_EQ(Pixels(dir / "out" / output), RedInverted(Pixels(dir / "in" / input)));
    }
    EXPECT_FALSE(fs::exists(dir / "out/broken.bmp"));
    EXPECT_FALSE(fs::exists(dir / "out/missing.ppm"));
  }
}

// pixmuta-cli's own words about a file and the system's messages both follow the prefix and
// the file's name once.
TEST_F(BatchCli, EachFailureLineCarriesThePrefixOnce) {
  WriteFileText(dir / "in/cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
  const CliOutcome outcome =
      Run({"--jobs", "1", "--output-dir", "out", "in/cut.png", "in/broken.bmp", "in/gray.pgm"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err.find("pixmuta-cli: in/cut.png: the PNG cannot be read: "), 0u)
      << outcome.err;
  EXPECT_NE(outcome.err.find(u8"\npixmuta-cli: in/broken.bmp: ファイルが開けません: the BMP is "
                             "damaged, cut short or of a kind that is not read\n"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << outcome.err;
  std::size_t prefixes = 0;
  for (std::size_t at = outcome.err.find("pixmuta-cli: "); at != std::string::npos;
       at = outcome.err.find("pixmuta-cli: ", at + 1)) {
    ++prefixes;
  }
  EXPECT_EQ(prefixes, 2u) << outcome.err;
  EXPECT_TRUE(fs::exists(dir / "out/gray.ppm"));
}

// Without --format each output takes its input's format when that can be written, PNG
// otherwise; the format is the one the input is read in, so a PNG named .bmp is a PNG.
TEST_F(BatchCli, EachOutputTakesItsInputsFormatWithoutFormat) {
  const fs::path files = fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files";
  fs::copy_file(files / "grey.png", dir / "in/shot.png");
  fs::copy_file(files / "plain.jpg", dir / "in/shot.jpg");
  fs::copy_file(files / "plain.jpg", dir / "in/holiday.jpeg");
  fs::copy_file(files / "grey.png", dir / "in/named.bmp");
  fs::copy_file(files / "grey.png", dir / "in/named.png");
  const struct {
    const char* input;
    const char* output;
    std::string head;  // the output's first bytes
  } cases[] = {
      {"in/pattern.bmp", "out/pattern.bmp", "BM"},  {"in/photo.ppm", "out/photo.ppm", "P6\n"},
      {"in/gray.pgm", "out/gray.ppm", "P6\n"},      {"in/shot.png", "out/shot.png", "\x89PNG"},
      {"in/named.bmp", "out/named.png", "\x89PNG"},
  };
  // JPEG stays JPEG and WebP WebP, of the same size; their pixels are the lossy encoder's.
  ASSERT_EQ(Run({"in/pattern.bmp", "in/still.webp"}).status, 0);
  const struct {
    const char* input;
    const char* output;
    std::string head;
  } lossyCases[] = {{"in/shot.jpg", "out/shot.jpg", "\xFF\xD8"},
                    {"in/holiday.jpeg", "out/holiday.jpg", "\xFF\xD8"},
                    {"in/still.webp", "out/still.webp", "RIFF"}};
  std::vector<std::string> arguments = {"-r", "255-r", "--output-dir", "out"};
  for (const auto& c : cases) arguments.push_back(c.input);
  for (const auto& c : lossyCases) arguments.push_back(c.input);
  // A PNG named .bmp is written as PNG, so named.png's output would be named.bmp's.
  arguments.push_back("in/named.png");
  const CliOutcome outcome = Run(arguments);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "pixmuta-cli: in/named.png: the output out/named.png is already the output of "
            "in/named.bmp, so it was not filtered\n");
  for (const auto& c : lossyCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ReadFileText(dir / c.output).substr(0, c.head.size()), c.head);
    EXPECT_EQ(Pixels(dir / c.output).size(), Pixels(dir / c.input).size());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ReadFileText(dir / c.output).substr(0, c.head.size()), c.head);
    EXPECT_EQ(Pixels(dir / c.output), RedInverted(Pixels(dir / c.input)));
  }
}

TEST_F(BatchCli, AllGoodFilesSucceedInTheRequestedFormat) {
  // Neither new nor new/deeper exists yet, so the batch has to create both levels.
  const CliOutcome outcome = Run({"--format", "ppm", "--output-dir", "new/deeper", "-g", "0",
                                  "in/pattern.bmp", "in/gray.pgm"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadFileText(dir / "new/deeper/pattern.ppm").substr(0, 3), "P6\n");
  EXPECT_EQ(ReadFileText(dir / "new/deeper/gray.ppm").substr(0, 3), "P6\n");
  std::vector<int> expected = Pixels(dir / "in/gray.pgm");
  // Green sits at 1, 4, 7 and so on; red and blue must come through as they were.
  for (std::size_t i = 1; i < expected.size(); i += 3) expected[i] = 0;
  EXPECT_EQ(Pixels(dir / "new/deeper/gray.ppm"), expected);
}

TEST_F(BatchCli, OutputsThatWouldLandOnAnInputAreRefused) {
  const std::string pattern = ReadFileText(dir / "in/pattern.bmp");
  fs::create_directory(dir / "other");
  fs::copy_file(kSamples / "gray.pgm", dir / "other/pattern.pgm");
  // The input folder under another name, and the input itself under another name.
  fs::create_directory_symlink("in", dir / "linked");
  fs::create_directory(dir / "hard");
  fs::create_hard_link(dir / "in/pattern.bmp", dir / "hard/pattern.bmp");
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;  // the input named in the refusal
    std::vector<std::string> written;
  } cases[] = {
      // Into the input's own folder, in its own format.
      {{"--output-dir", "in", "in/pattern.bmp"}, "in/pattern.bmp", {}},
      // The same folder spelt another way.
      {{"--output-dir", "./in/../in", "in/pattern.bmp", "in/gray.pgm"},
       "in/pattern.bmp",
       {"in/gray.ppm"}},
      // In PPM, photo.ppm would be written over itself; gray.pgm goes beside it.
      {{"--format", "ppm", "--output-dir", "in", "in/gray.pgm", "in/photo.ppm"},
       "in/photo.ppm",
       {"in/gray.ppm"}},
      // Through a link to the input's folder, and into a folder holding a hard link of it.
      {{"--output-dir", "linked", "in/pattern.bmp"}, "in/pattern.bmp", {}},
      {{"--output-dir", "hard", "in/pattern.bmp"}, "in/pattern.bmp", {}},
      // Two inputs with one name: the second would overwrite the first's output.
      {{"--format", "png", "--output-dir", "out", "in/pattern.bmp", "other/pattern.pgm"},
       "other/pattern.pgm",
       {"out/pattern.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.rfind("pixmuta-cli: " + c.refused + ": the output ", 0), 0u)
        << outcome.err;
    EXPECT_EQ(ReadFileText(dir / "in/pattern.bmp"), pattern);
    for (const std::string& file : c.written) {
      EXPECT_TRUE(fs::exists(dir / file)) << file;
      fs::remove(dir / file);
    }
    EXPECT_EQ(::pixmuta::testing::SavingFiles(dir / "in"), std::vector<std::string>{});
  }
  EXPECT_EQ(Pixels(dir / "other/pattern.pgm"), Pixels(kSamples / "gray.pgm"));
}

TEST_F(BatchCli, TheSingleFileFormStillWritesOverItsInput) {
  // Read before the run, since the run replaces this very file.
  const std::vector<int> before = Pixels(dir / "in/pattern.bmp");
  const CliOutcome outcome = Run({"-r", "255-r", "in/pattern.bmp", "in/pattern.bmp"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Pixels(dir / "in/pattern.bmp"), RedInverted(before));
  EXPECT_EQ(::pixmuta::testing::SavingFiles(dir / "in"), std::vector<std::string>{});
}

// The expression is at fault for every file alike, so there is one message without a file name,
// and not even the output folder is made.
TEST_F(BatchCli, AFilterThatDoesNotCompileStopsTheBatchBeforeAnyFile) {
  const CliOutcome outcome = Run({"-r", "nosuch", "--output-dir", "out", "in/pattern.bmp"});
  EXPECT_EQ(outcome.status, 1);
  // The marks cover the six letters of the name, in line with the offset 0 and length 6 that
  // Tokenize gives for it.
  EXPECT_EQ(outcome.err, u8"pixmuta-cli: 式1：名前 nosuch が存在しません\n  nosuch\n  ^~~~~~\n");
  EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace pixmuta::cli
