// The JPEG encoder of both builds: libjpeg-turbo with its baseline settings (4:2:0 chroma,
// the integer DCT, the standard Huffman tables), so that the native build and the Windows
// build, which links a static copy of the same source, write the same bytes.

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h wants FILE and size_t declared first
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "image/jpeg_codec.h"

namespace pixmuta::image {
namespace {

struct WriteErrors {
  jpeg_error_mgr library;  // first, so that libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailWriting(j_common_ptr info) {
  auto* errors = reinterpret_cast<WriteErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Everything libjpeg allocates is freed here, after any longjmp, since nothing with a
// destructor lives in the function that calls setjmp.
struct Compression {
  jpeg_compress_struct info{};
  WriteErrors errors{};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  ~Compression() {
    jpeg_destroy_compress(&info);
    std::free(out);
  }
};

// The steps that may jump out; false, with the message in compression.errors, on failure.
bool Compress(Compression& c, const ImageBuffer& image, int quality) {
  if (setjmp(c.errors.jump)) return false;
  jpeg_create_compress(&c.info);
  jpeg_mem_dest(&c.info, &c.out, &c.outSize);
  c.info.image_width = static_cast<JDIMENSION>(ImageWidth(image));
  c.info.image_height = static_cast<JDIMENSION>(ImageHeight(image));
  c.info.input_components = 3;
  c.info.in_color_space = JCS_EXT_BGR;  // the image's own byte order
  jpeg_set_defaults(&c.info);
  jpeg_set_quality(&c.info, quality, TRUE);
  c.info.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&c.info, TRUE);
  while (c.info.next_scanline < c.info.image_height) {
    const std::size_t offset = PixelOffset(image, 0, static_cast<int>(c.info.next_scanline));
    // libjpeg reads the row and never writes it.
    JSAMPROW row = const_cast<JSAMPLE*>(image.data() + offset);
    jpeg_write_scanlines(&c.info, &row, 1);
  }
  jpeg_finish_compress(&c.info);
  return true;
}

}  // namespace

bool EncodeJpeg(const ImageBuffer& image, int quality, std::vector<std::uint8_t>& bytes,
                std::string& problem) {
  if (quality < kMinJpegQuality || quality > kMaxJpegQuality) {
    problem = "the JPEG quality must be from 1 to 100, not " + std::to_string(quality);
    return false;
  }
  Compression c;
  c.info.err = jpeg_std_error(&c.errors.library);
  c.errors.library.error_exit = FailWriting;
  c.errors.library.output_message = IgnoreMessage;
  if (!Compress(c, image, quality)) {
    problem = std::string("the JPEG cannot be made: ") + c.errors.message;
    return false;
  }
  bytes.assign(c.out, c.out + c.outSize);
  return true;
}

}  // namespace pixmuta::image
