// PNG files written as rows come, through libpng with the settings of EncodePng, so that the
// bytes are the same.

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>

#include "image/png_stream.h"

#ifdef PIXMUTA_HAVE_PNG
#include <png.h>
#include <zlib.h>

#include "image/png_settings.h"
#endif

namespace pixmuta::image {

#ifdef PIXMUTA_HAVE_PNG

namespace {

struct PngTarget {
  ByteSink* sink = nullptr;
  char message[200] = {};
};

[[noreturn]] void FailPng(png_structp png, png_const_charp message) {
  auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
  std::snprintf(target->message, sizeof target->message, "%s", message);
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void PutPngBytes(png_structp png, png_bytep data, png_size_t count) {
  static_cast<PngTarget*>(png_get_io_ptr(png))->sink->Put(data, count);
}

void FlushPngBytes(png_structp) {}

// Each step of libpng in a frame of its own that holds only plain values, so that the jump
// back from a failure skips no destructor.
bool Begin(png_structp png, png_infop info, PngTarget* target, int width, int height) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, target, PutPngBytes, FlushPngBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
  png_set_compression_strategy(png, kPngStrategy);
  png_write_info(png, info);
  png_set_bgr(png);
  return true;
}

// The image's rows are BGR, as libpng takes them with png_set_bgr.
bool Row(png_structp png, const std::uint8_t* row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_write_row(png, row);
  return true;
}

bool End(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_write_end(png, info);
  return true;
}

class PngRowWriter final : public RowWriter {
 public:
  PngRowWriter(int width, int height, ByteSink& sink) : width_(width), height_(height) {
    target_.sink = &sink;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target_, FailPng, IgnorePngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngRowWriter() override { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  bool WriteRow(const std::uint8_t* row, std::string& problem) override {
    if (!failed_ && !begun_) {
      begun_ = true;
      failed_ =
          png_ == nullptr || info_ == nullptr || !Begin(png_, info_, &target_, width_, height_);
    }
    if (!failed_) failed_ = !Row(png_, row);
    return Told(problem);
  }

  bool Finish(std::string& problem) override {
    if (!failed_) failed_ = !End(png_, info_);
    return Told(problem);
  }

 private:
  bool Told(std::string& problem) {
    if (!failed_) {
      problem.clear();
      return true;
    }
    problem = std::string("the PNG cannot be made: ") +
              (target_.message[0] != '\0' ? target_.message : "out of memory");
    return false;
  }

  int width_;
  int height_;
  PngTarget target_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  bool begun_ = false;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> NewPngRowWriter(int width, int height, ByteSink& sink) {
  return std::make_unique<PngRowWriter>(width, height, sink);
}

#else

std::unique_ptr<RowWriter> NewPngRowWriter(int, int, ByteSink&) { return nullptr; }

#endif

}  // namespace pixmuta::image
