// The JPEG decoder of both builds: Debian's libjpeg-turbo (the system's natively, a static
// copy of the same source in the Windows build).

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h wants FILE and size_t declared first
#include <new>
#include <string>
#include <vector>

// jerror.h after jpeglib.h, whose jconfig.h decides which messages there are.
#include <jpeglib.h>
#include <jerror.h>

#include "image/claim_check.h"
#include "image/exif_orientation.h"
#include "image/jpeg_bounds.h"
#include "image/jpeg_codec.h"
#include "image/row_convert.h"

namespace pixmuta::image {

bool IsJpegData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

namespace {

bool IsMetadata(std::uint8_t marker) {
  return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;  // APP0-15, COM
}

bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);  // TEM, RST0-7, SOI, EOI
}

}  // namespace

std::uint64_t JpegCodedBytes(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t metadata = 0;
  std::size_t position = 2;  // past the start of image
  while (position + 1 < count) {
    const std::uint8_t first = bytes[position], second = bytes[position + 1];
    // Coded data, a stuffed zero, a fill byte or a marker without a segment.
    if (first != 0xFF || second == 0xFF || second == 0x00 || StandsAlone(second)) {
      position += (first == 0xFF && second != 0xFF) ? 2 : 1;
      continue;
    }
    if (position + 3 >= count) break;
    const std::size_t length = std::size_t(bytes[position + 2]) << 8 | bytes[position + 3];
    const std::size_t segment = 2 + (length < 2 ? 2 : length);
    if (IsMetadata(second)) {
      metadata += segment <= count - position ? segment : count - position;
    }
    position += segment;
  }
  return count - metadata;
}

namespace {

// Huffman coding spends at least one bit on every 8 x 8 block of a picture's full-sized
// component, so a file holds at most about 1536 bytes of 24-bit pixels per coded byte of
// itself (a progressive grey image); a header that claims more than the bound below is
// refused before any pixel is allocated. (Arithmetic coding packs a nearly uniform picture
// far tighter; such a rare file is refused as well.)
constexpr std::uint64_t kMostExpansion = 2048;

struct ErrorManager {
  jpeg_error_mgr library;  // first, so that libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool outOfMemory;
};

[[noreturn]] void Fail(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, error->message);
  const int code = info->err->msg_code;
  error->outOfMemory = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
  std::longjmp(error->jump, 1);
}

// libjpeg warns, and goes on with grey or repeated blocks, where the data is cut short or
// damaged; such an image is refused rather than read with pixels that are not in the file.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // a trace
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: Fail(info);
    default: break;  // harmless: extra bytes between segments, an unknown JFIF revision, ...
  }
}

// Ends the decoding with the message already in the error manager. (Nothing with a
// destructor may be alive here: longjmp passes over it.)
[[noreturn]] void Refuse(j_common_ptr info) {
  reinterpret_cast<ErrorManager*>(info->err)->outOfMemory = false;
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// libjpeg's progress monitor, which it calls between rows of blocks: it counts the scans
// and the blocks they go over.
struct ScanWork {
  jpeg_progress_mgr progress;  // first, so that libjpeg's pointer to it is a pointer to this
  std::uint64_t allowedBlocks = 0;
  std::uint64_t blocks = 0;
  int scan = 0;
};

std::uint64_t BlocksOfScan(const jpeg_decompress_struct& info) {
  if (info.comps_in_scan == 1) {
    const jpeg_component_info& component = *info.cur_comp_info[0];
    return std::uint64_t(component.width_in_blocks) * component.height_in_blocks;
  }
  return std::uint64_t(info.MCUs_per_row) * info.MCU_rows_in_scan * info.blocks_in_MCU;
}

void LimitScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  auto* work = reinterpret_cast<ScanWork*>(decompress->progress);
  if (decompress->input_scan_number == work->scan) return;
  work->scan = decompress->input_scan_number;
  char* message = reinterpret_cast<ErrorManager*>(info->err)->message;
  if (work->scan > kMostJpegScans) {
    std::snprintf(message, JMSG_LENGTH_MAX, "more than %d scans", kMostJpegScans);
    Refuse(info);
  }
  work->blocks += BlocksOfScan(*decompress);
  if (work->blocks > work->allowedBlocks) {
    std::snprintf(message, JMSG_LENGTH_MAX, "the file is too short for %d scans of a %u x %u image",
                  work->scan, static_cast<unsigned>(decompress->image_width),
                  static_cast<unsigned>(decompress->image_height));
    Refuse(info);
  }
}

struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager error{};
  ScanWork work{};
  ~Decompressor() { jpeg_destroy_decompress(&info); }
};

std::uint64_t Image24Bytes(std::uint64_t width, std::uint64_t height) {
  return (3 * width + 3) / 4 * 4 * height + kHeadersSize;
}

bool FileCanHold(std::uint64_t codedBytes, std::uint64_t width, std::uint64_t height) {
  return 3 * width * height <= (codedBytes + kJpegHeaderAllowance) * kMostExpansion;
}

std::uint8_t Scaled(unsigned a, unsigned b) { return std::uint8_t((a * b + 127) / 255); }

// One decoded row (RGB, or CMYK as libjpeg gives it) into the image's row y, blue first.
void StoreRow(const JSAMPLE* row, bool cmyk, bool invertedCmyk, int width, std::uint8_t* out) {
  if (!cmyk) {
    SwapRedAndBlue(row, out, std::size_t(width));
    return;
  }
  for (int x = 0; x < width; ++x, out += 3) {
    // Photoshop's files (those with an Adobe marker) store every ink inverted.
    unsigned c = row[0], m = row[1], yellow = row[2], k = row[3];
    if (!invertedCmyk) {
      c = 255 - c;
      m = 255 - m;
      yellow = 255 - yellow;
      k = 255 - k;
    }
    out[0] = Scaled(yellow, k);
    out[1] = Scaled(m, k);
    out[2] = Scaled(c, k);
    row += 4;
  }
}

// Decodes the file into the sink (begun here once the header has passed its checks); false
// with problem on failure. Nothing with a destructor lives in this frame, which longjmp leaves.
bool ReadImage(Decompressor& d, const std::vector<std::uint8_t>& bytes, RowSink& sink,
               std::vector<JSAMPLE>& row, std::string& problem) {
  d.info.err = jpeg_std_error(&d.error.library);
  d.error.library.error_exit = Fail;
  d.error.library.emit_message = OnMessage;
  if (setjmp(d.error.jump)) {
    problem = d.error.message;
    return false;
  }
  jpeg_create_decompress(&d.info);
  const std::uint64_t codedBytes = JpegCodedBytes(bytes.data(), bytes.size());
  d.work.progress.progress_monitor = LimitScans;
  d.work.allowedBlocks = (codedBytes + kJpegHeaderAllowance) * kMostScanBlocksPerByte;
  d.info.progress = &d.work.progress;
  jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);

  const std::uint64_t width = d.info.image_width, height = d.info.image_height;
  if (Image24Bytes(width, height) > kMaxImageBytes) {
    problem = "the image is too large";
    return false;
  }
  if (!FileCanHold(codedBytes, width, height)) {
    problem = TooShortForImage(width, height);
    return false;
  }
  const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
  d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  d.info.mem->max_memory_to_use = static_cast<long>(kMostJpegLibraryMemory);

  jpeg_start_decompress(&d.info);
  if (d.info.output_width != width || d.info.output_height != height ||
      d.info.output_components != (cmyk ? 4 : 3)) {
    problem = "the decoder gave an image of another shape";
    return false;
  }
  row.resize(std::size_t(width) * std::size_t(d.info.output_components));
  if (!sink.Begin(width, height)) throw std::bad_alloc();
  while (d.info.output_scanline < height) {
    const int y = static_cast<int>(d.info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&d.info, rows, 1) != 1) {
      problem = "the file ends too soon";
      return false;
    }
    StoreRow(row.data(), cmyk, d.info.saw_Adobe_marker, int(width), sink.Row(y));
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

std::string JpegLibraryText() {
  constexpr int kVersion = LIBJPEG_TURBO_VERSION_NUMBER;  // 2001005 for 2.1.5
  return "libjpeg-turbo " + std::to_string(kVersion / 1000000) + "." +
         std::to_string(kVersion / 1000 % 1000) + "." + std::to_string(kVersion % 1000);
}

DecodeResult DecodeJpeg(ByteSource& source, RowSink& sink) {
  DecodeResult decoded;
  const std::vector<std::uint8_t>& bytes = source.Whole();
  try {
    // An image that its orientation turns is decoded whole first, then turned into the sink.
    const int orientation = ExifOrientation(bytes.data(), bytes.size());
    ImageSink upright;
    RowSink& target = orientation == 1 ? sink : upright;
    Decompressor d;
    std::vector<JSAMPLE> row;
    std::string problem;
    if (!ReadImage(d, bytes, target, row, problem)) {
      if (d.error.outOfMemory) throw std::bad_alloc();
      decoded.problem = "the JPEG cannot be read: " + problem;
      return decoded;
    }
    if (orientation != 1) {
      ImagePtr image = upright.Take();
      ImagePtr turned = OrientedImage(*image, orientation);
      if (!turned) throw std::bad_alloc();
      image.reset();
      sink.Adopt(std::move(turned));
    }
    decoded.ok = true;
  } catch (const std::bad_alloc&) {
    decoded.ok = false;
    decoded.problem = "out of memory";
    decoded.outOfMemory = true;
  }
  return decoded;
}

DecodedImage DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  return DecodeImage(ReadFormat::kJpeg, bytes);
}

}  // namespace pixmuta::image
