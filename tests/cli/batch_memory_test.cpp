// A batch's memory budget as pixmuta-cli is run: --memory, the estimate of what a file
// takes against what filtering it really takes, and a small budget that keeps the jobs
// from holding more than it at once while writing what the batch writes without it.
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_memory.h"
#include "cli_process.h"
#include "jpeg_fixture.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::JpegLayout;
using testing::MakeJpeg;
using testing::MakePng;
using testing::PngChunk;
using testing::PngLayout;
using testing::PutU32;
using testing::RunCliIn;

constexpr char kTryHelp[] = "Try 'pixmuta-cli --help' for more information.\n";

// A 1-bit grey PNG of stripes: a few kilobytes that decode to width x height x 3 bytes.
std::string StripedPng(std::uint32_t width, std::uint32_t height) {
  std::string header(13, '\0');
  PutU32(header, 0, width);
  PutU32(header, 4, height);
  header[8] = 1;  // depth; colour type 0 (grey), no interlace
  const std::string row = '\0' + std::string((width + 7) / 8, '\x0F');
  std::string raw;
  for (std::uint32_t y = 0; y < height; ++y) raw += row;
  uLongf size = compressBound(raw.size());
  std::string data(size, '\0');
  compress2(reinterpret_cast<Bytef*>(data.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
  data.resize(size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", data) +
         PngChunk("IEND", "");
}

// Every file of a folder by name, with its bytes.
std::vector<std::pair<std::string, std::string>> Outputs(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files.emplace_back(entry.path().filename().string(), ReadFileText(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

class BatchMemoryCli : public ::testing::Test {
 protected:
  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }
  TempDir dir;
};

TEST_F(BatchMemoryCli, MemoryTakesASizeAndBelongsWithABatch) {
  WriteFileText(dir / "in.ppm", "P3\n1 1\n255\n10 20 30\n");
  for (const char* size : {"1", "4096", "64K", "64k", "512M", "2g", "1048576G"}) {
    SCOPED_TRACE(size);
    const CliOutcome outcome =
        Run({"--memory", size, "-r", "255-r", "--output-dir", "out", "in.ppm"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
  }
  const CliOutcome joined = Run({"--memory=1G", "--output-dir", "out", "in.ppm"});
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(ReadFileText(dir / "out/in.ppm"), "P6\n1 1\n255\n\x0a\x14\x1e");

  struct Case {
    std::vector<std::string> arguments;
    std::string line;  // after "pixmuta-cli: "
  } cases[] = {
      {{"--memory", "0", "--output-dir", "out", "in.ppm"}, "0"},
      {{"--memory", "0G", "--output-dir", "out", "in.ppm"}, "0G"},
      {{"--memory", "-1", "--output-dir", "out", "in.ppm"}, "-1"},
      {{"--memory", "1.5G", "--output-dir", "out", "in.ppm"}, "1.5G"},
      {{"--memory", "4GB", "--output-dir", "out", "in.ppm"}, "4GB"},
      {{"--memory", "4T", "--output-dir", "out", "in.ppm"}, "4T"},
      {{"--memory", "G", "--output-dir", "out", "in.ppm"}, "G"},
      {{"--memory", "", "--output-dir", "out", "in.ppm"}, ""},
      {{"--memory", "1048577G", "--output-dir", "out", "in.ppm"}, "1048577G"},
      {{"--memory", "99999999999999999999", "--output-dir", "out", "in.ppm"},
       "99999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "pixmuta-cli: --memory needs a size in bytes, or with K, M or G after "
              "it (such as 512M or 4G), not '" +
                  c.line + "'\n" + kTryHelp);
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--memory", "1G", "in.ppm", "out.bmp"},
        {"--memory", "1G", "--histogram", "in.ppm"},
        {"--memory", "1G", "--list-filters"}}) {
    const CliOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              arguments[2] == "in.ppm" ? "pixmuta-cli: --memory belongs with --output-dir"
                                       : "pixmuta-cli: --memory does not belong with this form");
  }
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));
}

// What a file is estimated to take covers what filtering it alone takes at its peak, above a
// run of a one-pixel file. (A child's peak counts what it shared with this process when it
// was forked, so the run of one pixel stands for that as well.)
TEST_F(BatchMemoryCli, TheEstimateCoversWhatAFileTakes) {
#if defined(PIXMUTA_CLI_SANITIZED)
  GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#else
  constexpr int kWidth = 4000, kHeight = 3000;  // 36 MB at 24 bits
  const char* const names[] = {"plain.png",       "interlaced.png", "baseline.jpg",
                               "progressive.jpg", "grey.pgm",       "text.pgm"};
  {
    // Made and let go before any run.
    std::vector<unsigned> grey(std::size_t(kWidth) * kHeight);
    std::string greyBytes(grey.size(), '\0');
    for (std::size_t i = 0; i < grey.size(); ++i) greyBytes[i] = char(grey[i] = i * 7 % 251);
    const std::vector<std::uint8_t> samples(greyBytes.begin(), greyBytes.end());
    WriteFileText(dir / names[0], MakePng(PngLayout{kWidth, kHeight, 0, 8, false, grey}));
    WriteFileText(dir / names[1], MakePng(PngLayout{kWidth, kHeight, 0, 8, true, grey}));
    WriteFileText(dir / names[2], MakeJpeg(JpegLayout{kWidth, kHeight, 1, samples}));
    // Colour at full size in every component: libjpeg keeps 72 MB of coefficients.
    std::vector<std::uint8_t> colour;
    colour.reserve(3 * samples.size());
    for (const std::uint8_t v : samples) colour.insert(colour.end(), {v, std::uint8_t(~v), 90});
    JpegLayout progressive{kWidth, kHeight, 3, std::move(colour), 90, true};
    progressive.fullChroma = true;
    WriteFileText(dir / names[3], MakeJpeg(progressive));
    WriteFileText(dir / names[4], "P5\n4000 3000\n255\n" + greyBytes);
    std::string text;
    text.reserve(2 * grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i) text += "7 ";
    WriteFileText(dir / names[5], "P2\n4000 3000\n255\n" + text);
  }
  WriteFileText(dir / "one.ppm", "P3\n1 1\n255\n10 20 30\n");
  const CliOutcome one = Run({"--jobs", "1", "--output-dir", "out", "one.ppm"});
  ASSERT_EQ(one.status, 0) << one.err;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const CliOutcome outcome = Run({"--jobs", "1", "--output-dir", "out", name});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::uint64_t need = InputMemoryNeed((dir / name).string());
    EXPECT_LE(std::uint64_t(outcome.peakKilobytes) * 1024,
              std::uint64_t(one.peakKilobytes) * 1024 + need);
  }
#endif
}

// Four files of 36 MB at 24 bits, four jobs, and a budget smaller than any one of them: they
// run one at a time, each alone, and write what a batch without a budget writes.
TEST_F(BatchMemoryCli, ASmallBudgetRunsTheJobsOneAtATimeAndWritesTheSame) {
  fs::create_directory(dir / "in");
  std::vector<std::string> inputs;
#if defined(PIXMUTA_CLI_SANITIZED)
  constexpr std::uint32_t kWidth = 400, kHeight = 300;  // the peak is not weighed there
#else
  constexpr std::uint32_t kWidth = 4000, kHeight = 3000;
#endif
  for (std::uint32_t i = 0; i < 4; ++i) {
    inputs.push_back("in/stripes" + std::to_string(i) + ".png");
    WriteFileText(dir / inputs.back(), StripedPng(kWidth + 8 * i, kHeight));
  }
  WriteFileText(dir / "in/broken.bmp", "BM but nothing more\n");
  inputs.push_back("in/broken.bmp");
  inputs.push_back("in/missing.ppm");
  auto batch = [&](const std::string& out, std::vector<std::string> options) {
    options.insert(options.end(), {"-g", "255-g", "--output-dir", out});
    options.insert(options.end(), inputs.begin(), inputs.end());
    return Run(options);
  };
  const CliOutcome alone = batch("alone", {"--jobs", "1"});
  const CliOutcome free = batch("free", {"--jobs", "4"});
  const CliOutcome budgeted = batch("budgeted", {"--jobs", "4", "--memory", "1M"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(free.status, 1);
  EXPECT_EQ(budgeted.status, 1);
  EXPECT_EQ(SortedLines(budgeted.err), SortedLines(alone.err));
  EXPECT_EQ(SortedLines(budgeted.err).size(), 2u) << budgeted.err;
  EXPECT_EQ(Outputs(dir / "budgeted"), Outputs(dir / "alone"));
  EXPECT_EQ(Outputs(dir / "free"), Outputs(dir / "alone"));
  EXPECT_EQ(Outputs(dir / "budgeted").size(), 4u);
#if !defined(PIXMUTA_CLI_SANITIZED)
  // One job at a time holds no more than the batch of one job at a time, give or take a
  // third of an image; four side by side would hold three images more.
  constexpr long kThirdOfAnImage = 36000 / 3;  // kilobytes
  EXPECT_LE(budgeted.peakKilobytes, alone.peakKilobytes + kThirdOfAnImage);
#endif
}

}  // namespace
}  // namespace pixmuta::cli
