// Writing PNG: 8-bit RGB through libpng natively, through the Windows Imaging Component in
// the Windows build.
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "image/png_codec.h"

#ifdef PIXMUTA_HAVE_PNG
#include <png.h>
#include <zlib.h>

#include "image/png_settings.h"
#elif defined(_WIN32)
#include "image/wic_com.h"
#include "image/wic_encode.h"
#endif

namespace pixmuta::image {

#ifdef PIXMUTA_HAVE_PNG

namespace {

// Where libpng writes: the bytes grow as the compressed data comes, and a failure keeps
// its message here, since the jump out of libpng leaves nothing else behind.
struct PngOutput {
  std::vector<std::uint8_t>* bytes;
  char message[200];
};

[[noreturn]] void FailPng(png_structp png, png_const_charp message) {
  PngOutput* output = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(output->message, sizeof output->message, "%s", message);
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t count) {
  PngOutput* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    output->bytes->insert(output->bytes->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void FlushPngBytes(png_structp) {}

// Compresses the image into output->bytes once, row by row straight from the image (its
// rows are BGR, as libpng takes them with png_set_bgr). Only plain values live here, so
// that the jump back from a failure skips no destructor.
bool WritePng(const ImageBuffer& source, PngOutput* output) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, output, FailPng, IgnorePngWarning);
  if (png == nullptr) {
    std::snprintf(output->message, sizeof output->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    if (info == nullptr) std::snprintf(output->message, sizeof output->message, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, output, AppendPngBytes, FlushPngBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(ImageWidth(source)),
               static_cast<png_uint_32>(ImageHeight(source)), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
  png_set_compression_strategy(png, kPngStrategy);
  png_write_info(png, info);
  png_set_bgr(png);
  const int height = ImageHeight(source);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, source.data() + PixelOffset(source, 0, y));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const ImageBuffer& source, std::vector<std::uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  PngOutput output{&bytes, {}};
  if (WritePng(source, &output)) return true;
  bytes.clear();
  problem = std::string("the PNG cannot be made: ") + output.message;
  return false;
}

#elif defined(_WIN32)

bool EncodePng(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem) {
  std::uint32_t error = 0;
  // bytes is to be used only when this returns true; otherwise the code left in error becomes the
  // text of problem.
  if (EncodePngWic(image, bytes, error)) return true;
  problem = "the PNG cannot be made: " + WicErrorText(error);
  return false;
}

#else

bool EncodePng(const ImageBuffer&, std::vector<std::uint8_t>&, std::string& problem) {
  problem = kNoPngMessage;
  return false;
}

#endif

}  // namespace pixmuta::image
