// P6 and P5 files written as rows come, each row's bytes made by one conversion.

#include <algorithm>
#include <string>
#include <vector>

#include "image/pnm_stream.h"
#include "image/row_convert.h"

namespace pixmuta::image {
namespace {

// The most bytes of rows handed to the sink at once (at least a row).
constexpr std::size_t kPutBytes = std::size_t(1) << 20;

// A row of the image (blue, green, red) as a P6 row (red, green, blue).
void RowToPpm(const std::uint8_t* row, int width, std::uint8_t* out) {
  SwapRedAndBlue(row, out, std::size_t(width));
}

// A row as a P5 row; the first column that is not grey, or -1 when every pixel is.
int RowToPgm(const std::uint8_t* row, int width, std::uint8_t* out) {
  const std::size_t grey = GreyFromBgr(row, out, std::size_t(width));
  return grey == std::size_t(width) ? -1 : int(grey);
}

class PnmRowWriter final : public RowWriter {
 public:
  PnmRowWriter(int width, int height, bool grey, ByteSink& sink)
      : width_(width), grey_(grey), sink_(sink) {
    header_ = std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " +
              std::to_string(height) + "\n255\n";
  }

  bool WriteRow(const std::uint8_t* row, std::string& problem) override {
    return WriteRows(row, 0, 1, problem);
  }

  // The rows' bytes made one after another and handed on at once: the sink takes what
  // WriteRow of each row would hand it, in fewer pieces.
  bool WriteRows(const std::uint8_t* rows, std::size_t rowBytes, int count,
                 std::string& problem) override {
    if (count <= 0) return true;
    if (!header_.empty()) {
      sink_.Put(reinterpret_cast<const std::uint8_t*>(header_.data()), header_.size());
      header_.clear();
    }
    const std::size_t outBytes = std::size_t(width_) * (grey_ ? 1 : 3);
    const int perPut = static_cast<int>(std::max<std::size_t>(1, kPutBytes / outBytes));
    if (bytes_.size() < outBytes * std::size_t(std::min(count, perPut))) {
      bytes_.resize(outBytes * std::size_t(std::min(count, perPut)));
    }
    for (int first = 0; first < count; first += perPut) {
      const int rowsNow = std::min(perPut, count - first);
      for (int i = 0; i < rowsNow; ++i) {
        const std::uint8_t* row = rows + std::size_t(first + i) * rowBytes;
        std::uint8_t* out = bytes_.data() + std::size_t(i) * outBytes;
        if (!grey_) {
          RowToPpm(row, width_, out);
        } else if (const int x = RowToPgm(row, width_, out); x >= 0) {
          if (i > 0) sink_.Put(bytes_.data(), std::size_t(i) * outBytes);
          problem = "the result is not grey in every pixel (the first colour is at " +
                    std::to_string(x) + "," + std::to_string(y_) +
                    "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
          return false;
        }
        ++y_;
      }
      sink_.Put(bytes_.data(), std::size_t(rowsNow) * outBytes);
    }
    return true;
  }

  bool Finish(std::string& problem) override {
    problem.clear();
    return true;
  }

 private:
  int width_;
  bool grey_;
  ByteSink& sink_;
  int y_ = 0;
  std::string header_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<RowWriter> NewPnmRowWriter(int width, int height, bool grey, ByteSink& sink) {
  return std::make_unique<PnmRowWriter>(width, height, grey, sink);
}

}  // namespace pixmuta::image
