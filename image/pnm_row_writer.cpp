// P6 and P5 files written as rows come, each row's bytes made by one conversion.

#include <string>
#include <vector>

#include "image/pnm_stream.h"
#include "image/row_convert.h"

namespace pixmuta::image {
namespace {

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
    bytes_.reserve(std::size_t(width) * (grey ? 1 : 3));
    header_ = std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " +
              std::to_string(height) + "\n255\n";
  }

  bool WriteRow(const std::uint8_t* row, std::string& problem) override {
    if (!header_.empty()) {
      sink_.Put(reinterpret_cast<const std::uint8_t*>(header_.data()), header_.size());
      header_.clear();
    }
    bytes_.resize(std::size_t(width_) * (grey_ ? 1 : 3));
    if (!grey_) {
      RowToPpm(row, width_, bytes_.data());
    } else if (const int x = RowToPgm(row, width_, bytes_.data()); x >= 0) {
      problem = "the result is not grey in every pixel (the first colour is at " +
                std::to_string(x) + "," + std::to_string(y_) +
                "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
      return false;
    }
    ++y_;
    sink_.Put(bytes_.data(), bytes_.size());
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
