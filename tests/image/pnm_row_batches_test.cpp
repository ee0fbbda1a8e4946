// PPM and PGM rows read and written many at a time against one at a time: the same rows,
// the same bytes handed to the sink, the same refusals and failures, over a generated table
// of kinds, widths, heights, batch sizes, files cut short and rows that are not grey.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "image/pnm_stream.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

struct Kind {
  const char* magic;
  int maxval;
};

std::vector<std::uint8_t> PnmBytes(const Kind& kind, int width, int height, std::mt19937& random) {
  const bool colour = kind.magic[1] == '6' || kind.magic[1] == '3';
  const bool plain = kind.magic[1] == '3' || kind.magic[1] == '2';
  const std::string header = std::string(kind.magic) + "\n" + std::to_string(width) + " " +
                             std::to_string(height) + "\n" + std::to_string(kind.maxval) + "\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  const std::size_t samples = std::size_t(width) * std::size_t(height) * (colour ? 3 : 1);
  for (std::size_t i = 0; i < samples; ++i) {
    const unsigned value = unsigned(random()) % unsigned(kind.maxval + 1);
    if (plain) {
      const std::string text = std::to_string(value) + " ";
      bytes.insert(bytes.end(), text.begin(), text.end());
    } else if (kind.maxval > 255) {
      bytes.push_back(std::uint8_t(value >> 8));
      bytes.push_back(std::uint8_t(value));
    } else {
      bytes.push_back(std::uint8_t(value));
    }
  }
  return bytes;
}

struct ReadOutcome {
  std::vector<std::uint8_t> rows;
  int count = 0;
  bool finished = false;
};

// Rows asked for batch at a time (1: ReadRow itself) until the image or the file ends.
ReadOutcome ReadAll(RowReader& reader, int batch) {
  ReadOutcome outcome;
  const std::size_t rowBytes = 3 * std::size_t(reader.Width());
  outcome.rows.assign(rowBytes * std::size_t(reader.Height()), 0xA5);
  while (outcome.count < reader.Height()) {
    std::uint8_t* at = outcome.rows.data() + std::size_t(outcome.count) * rowBytes;
    const int wanted = std::min(batch, reader.Height() - outcome.count);
    const int got = batch == 1 ? int(reader.ReadRow(at)) : reader.ReadRows(at, rowBytes, wanted);
    outcome.count += got;
    if (got < wanted) return outcome;
  }
  outcome.finished = reader.Finished();
  return outcome;
}

TEST(PnmRowBatches, ReadTheRowsOneAtATimeGives) {
  const Kind kinds[] = {{"P6", 255}, {"P6", 1000}, {"P5", 255}, {"P5", 65535}, {"P3", 255}};
  struct Size {
    int width;
    int height;
  };
  // Widths whose rows fill the file's pieces many times, and one whose row alone is larger.
  const Size sizes[] = {{1, 1}, {3, 9}, {37, 20}, {20000, 40}, {400000, 3}};
  testing::TempDir dir;
  std::mt19937 random(20270103);
  for (const Kind& kind : kinds) {
    for (const Size& size : sizes) {
      if (kind.magic[1] == '3' && size.width > 100) continue;  // text of that size is slow
      const std::vector<std::uint8_t> bytes = PnmBytes(kind, size.width, size.height, random);
      const std::filesystem::path path = dir.Write("image.pnm", bytes);
      // Cut after opening: not at all, two thirds in, one byte short.
      for (std::size_t cut : {std::size_t(0), bytes.size() - bytes.size() / 3, bytes.size() - 1}) {
        for (int batch : {2, 3, 7, 1000}) {
          SCOPED_TRACE(::testing::Message()
                       << kind.magic << " " << kind.maxval << " " << size.width << "x"
                       << size.height << ", cut " << cut << ", batch " << batch);
          dir.Write("image.pnm", bytes);
          auto one = OpenPnmRows(path);
          auto many = OpenPnmRows(path);
          ASSERT_TRUE(one && many);
          if (cut > 0) std::filesystem::resize_file(path, cut);
          const ReadOutcome expected = ReadAll(*one, 1);
          const ReadOutcome batched = ReadAll(*many, batch);
          EXPECT_EQ(batched.count, expected.count);
          EXPECT_EQ(batched.finished, expected.finished);
          EXPECT_TRUE(batched.rows == expected.rows);
          if (cut == 0) {
            EXPECT_EQ(expected.count, size.height);
          }
        }
      }
    }
  }
}

// Every Put in order, as one run of bytes, with how many pieces it came in.
class KeptBytes final : public ByteSink {
 public:
  bool Put(const std::uint8_t* bytes, std::size_t count) override {
    kept.insert(kept.end(), bytes, bytes + count);
    ++puts;
    return true;
  }
  std::vector<std::uint8_t> kept;
  int puts = 0;
};

struct WriteOutcome {
  std::vector<std::uint8_t> bytes;
  int accepted = 0;  // rows handed over before the refusal, or all of them
  bool refused = false;
  std::string problem;
  int puts = 0;
};

WriteOutcome WriteAll(const std::vector<std::uint8_t>& rows, int width, int height, bool grey,
                      int batch) {
  KeptBytes sink;
  auto writer = NewPnmRowWriter(width, height, grey, sink);
  WriteOutcome outcome;
  const std::size_t rowBytes = 3 * std::size_t(width);
  while (outcome.accepted < height && !outcome.refused) {
    const std::uint8_t* at = rows.data() + std::size_t(outcome.accepted) * rowBytes;
    const int count = std::min(batch, height - outcome.accepted);
    outcome.refused = batch == 1 ? !writer->WriteRow(at, outcome.problem)
                                 : !writer->WriteRows(at, rowBytes, count, outcome.problem);
    if (!outcome.refused) outcome.accepted += count;
  }
  if (!outcome.refused) outcome.refused = !writer->Finish(outcome.problem);
  outcome.bytes = sink.kept;
  outcome.puts = sink.puts;
  return outcome;
}

TEST(PnmRowBatches, WriteTheBytesOneRowAtATimeWrites) {
  struct Case {
    int width;
    int height;
    bool grey;
    int colourX;  // the one pixel that is not grey, or -1
    int colourY;
  };
  const Case cases[] = {
      {1, 1, false, -1, 0},         {5, 9, false, -1, 0},    {400, 30, false, -1, 0},
      {400000, 3, false, -1, 0},    {1, 1, true, -1, 0},     {7, 12, true, -1, 0},
      {7, 12, true, 0, 0},          {7, 12, true, 6, 5},     {7, 12, true, 3, 11},
      {70000, 40, true, 69999, 33}, {400000, 3, true, 1, 2}, {1200000, 2, true, -1, 0},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    const std::size_t rowBytes = 3 * std::size_t(c.width);
    std::vector<std::uint8_t> rows(rowBytes * std::size_t(c.height));
    for (std::size_t p = 0; p < rows.size(); p += 3) {
      const std::uint8_t level = std::uint8_t(random());
      rows[p] = level;
      rows[p + 1] = c.grey ? level : std::uint8_t(random());
      rows[p + 2] = c.grey ? level : std::uint8_t(random());
    }
    if (c.colourX >= 0) {
      std::uint8_t* pixel = rows.data() + std::size_t(c.colourY) * rowBytes + 3 * c.colourX;
      pixel[1] = std::uint8_t(pixel[0] + 1);
    }
    const WriteOutcome expected = WriteAll(rows, c.width, c.height, c.grey, 1);
    EXPECT_EQ(expected.refused, c.colourX >= 0);
    for (int batch : {2, 3, 5, 1000}) {
      SCOPED_TRACE(::testing::Message()
                   << c.width << "x" << c.height << (c.grey ? " grey" : "") << ", colour at "
                   << c.colourX << "," << c.colourY << ", batch " << batch);
      const WriteOutcome batched = WriteAll(rows, c.width, c.height, c.grey, batch);
      EXPECT_TRUE(batched.bytes == expected.bytes);
      EXPECT_EQ(batched.refused, expected.refused);
      EXPECT_EQ(batched.problem, expected.problem);
      // Batches are handed on in fewer pieces where the rows are small.
      if (c.width <= 400 && c.height >= batch && !expected.refused) {
        EXPECT_LT(batched.puts, expected.puts);
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
