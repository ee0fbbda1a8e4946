/*
 * Compresses samples into JPEG bytes in memory, decodes such bytes to RGB, builds EXIF blocks and
 * finds marker segments. An EXIF block travels through the layout's app1 field into the
 * compressor, which writes it ahead of the image data. The two directions treat errors
 * differently: compression keeps libjpeg's default handler, which exits the process, while
 * decoding jumps back out and returns false. Each call has its own libjpeg state, so nothing is
 * shared between calls.
 */
#include "jpeg_fixture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace pixmuta::cli::testing {
namespace {

// The library's struct has to stay the first member: libjpeg hands back a pointer to it, which
// JumpOnError casts to the whole.
struct ErrorJump {
  jpeg_error_mgr library;
  std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// libjpeg gives warnings about damaged data level -1 and trace messages 0 or more. It would
// otherwise carry on after a warning and fill in the missing pixels.
void JumpOnWarning(j_common_ptr info, int level) {
  if (level < 0) JumpOnError(info);
}

void BigEndian16(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value >> 8 & 0xFF);
  bytes += static_cast<char>(value & 0xFF);
}

void BigEndian32(std::string& bytes, std::uint32_t value) {
  BigEndian16(bytes, value >> 16);
  BigEndian16(bytes, value & 0xFFFF);
}

}  // namespace

std::string MakeJpeg(const JpegLayout& layout) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);  // a layout libjpeg refuses ends the test program
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(layout.width);
  info.image_height = static_cast<JDIMENSION>(layout.height);
  info.input_components = layout.components;
  // Set before jpeg_set_defaults, which derives the stored colour space and sampling from it.
  info.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, layout.quality, TRUE);
  if (layout.fullChroma && layout.components == 3) {
    for (int c = 0; c < 3; ++c)
      info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  if (layout.progressive) jpeg_simple_progression(&info);
  info.restart_interval = static_cast<unsigned>(layout.restartInterval);
  info.optimize_coding = layout.optimizeCoding ? TRUE : FALSE;
  jpeg_start_compress(&info, TRUE);
  // Markers may be written only between jpeg_start_compress, which puts out the JFIF header, and
  // the first scanline.
  if (!layout.app1.empty()) {
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(layout.app1.data()),
                      static_cast<unsigned>(layout.app1.size()));
  }
  const std::size_t rowSize = std::size_t(layout.width) * layout.components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(layout.samples.data() + info.next_scanline * rowSize);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Buffer and size are final only after jpeg_finish_compress. The buffer comes from malloc and is
  // not released by jpeg_destroy_compress, hence the free below.
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

bool DecodeWithLibjpeg(const std::string& bytes, RgbImage& image) {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  // Fills in the whole struct, so the two handlers must be replaced after it.
  info.err = jpeg_std_error(&error.library);
  error.library.error_exit = JumpOnError;
  error.library.emit_message = JumpOnWarning;
  // Nothing with a destructor is made between here and the end of the decoding.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.rgb.assign(std::size_t(image.width) * image.height * 3, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.rgb.data() + std::size_t(info.output_scanline) * image.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // Reads on to the end marker, so a file that lacks it still returns false here, with the image
  // already filled.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::string ExifWithOrientation(int orientation, const std::string& thumbnail) {
  // The length is given because the literal contains zero bytes.
  std::string exif("Exif\0\0MM\0\x2A", 10);
  // Counted from "MM", not from "Exif".
  BigEndian32(exif, 8);    // the first IFD follows the header
  BigEndian16(exif, 2);    // two entries
  BigEndian16(exif, 274);  // Orientation: one SHORT
  BigEndian16(exif, 3);
  BigEndian32(exif, 1);
  // A SHORT fills the first half of the four-byte value field; the zeros pad it.
  BigEndian16(exif, static_cast<unsigned>(orientation));
  BigEndian16(exif, 0);
  BigEndian16(exif, 296);  // ResolutionUnit: one SHORT, inches
  BigEndian16(exif, 3);
  BigEndian32(exif, 1);
  BigEndian16(exif, 2);
  BigEndian16(exif, 0);
  BigEndian32(exif, 0);  // no further IFD: the thumbnail is only bytes that follow
  return exif + thumbnail;
}

// Starts after the two-byte start marker and hops by length, which counts its own two bytes: a
// segment of length 16 at 2 leads to 20. Coded data follows the first scan's header, so the walk
// is meaningful only that far.
std::size_t FindSegment(const std::string& jpeg, std::uint8_t marker) {
  std::size_t position = 2;
  while (position + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[position]) == 0xFF) {
    if (static_cast<unsigned char>(jpeg[position + 1]) == marker) return position;
    const std::size_t length = std::size_t(static_cast<unsigned char>(jpeg[position + 2])) << 8 |
                               static_cast<unsigned char>(jpeg[position + 3]);
    position += 2 + length;
  }
  return std::string::npos;
}

}  // namespace pixmuta::cli::testing
