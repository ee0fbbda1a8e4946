#ifndef _WIN32

#include "png_rgba_reference.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "image/alpha_on_black.h"
#include "image/byte_order.h"
#include "image/png_codec.h"

namespace pixmuta::image::testing {

namespace {

constexpr char kEndsTooSoon[] = "the file ends too soon";
constexpr std::size_t kChunkHeaderSize = 8;  // length and type
constexpr std::size_t kChunkCrcSize = 4;
constexpr std::uint32_t kLargestChunkLength = 0x7FFFFFFF;

struct MemoryReader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t position = 0;
  std::size_t nextChunk = sizeof kPngSignature;  // where the next chunk's header starts
};

// libpng reads each chunk's header on its own and then allocates what the header claims
// before it reads the data; a chunk that runs past the end of the file is refused as soon
// as its header is read, so that a few bytes cannot ask for gigabytes.
void ReadFromMemory(png_structp png, png_bytep destination, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  const std::size_t left = reader->bytes.size() - reader->position;
  if (count > left) png_error(png, kEndsTooSoon);
  const std::uint8_t* source = reader->bytes.data() + reader->position;
  if (reader->position == reader->nextChunk && count == kChunkHeaderSize) {
    const std::uint32_t length = BigEndian32(source);
    // Larger lengths are libpng's to refuse, with its own message.
    if (length <= kLargestChunkLength) {
      if (std::uint64_t(length) + kChunkCrcSize > left - kChunkHeaderSize) {
        png_error(png, kEndsTooSoon);
      }
      reader->nextChunk += kChunkHeaderSize + length + kChunkCrcSize;
    }
  }
  std::memcpy(destination, source, count);
  reader->position += count;
}

// Metadata that the image does not need. libpng would buffer (and inflate) each of these
// in full; told to ignore them, it reads past them in small pieces.
constexpr png_byte kIgnoredChunks[] = {
    'i',  'C',  'C', 'P', '\0', 'i',  'T',  'X', 't', '\0', 's',  'P',  'L', 'T',
    '\0', 't',  'E', 'X', 't',  '\0', 'z',  'T', 'X', 't',  '\0', 'e',  'X', 'I',
    'f',  '\0', 'p', 'C', 'A',  'L',  '\0', 's', 'C', 'A',  'L',  '\0',
};
constexpr int kIgnoredChunkCount = sizeof kIgnoredChunks / 5;
// What libpng may allocate for any one chunk that it still keeps, and how many such
// chunks it keeps.
constexpr png_alloc_size_t kChunkMemoryFloor = 1 << 20;
constexpr png_uint_32 kChunksKept = 100;

void LimitChunkMemory(png_structp png, std::size_t fileSize) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
  png_set_chunk_malloc_max(png, std::max<png_alloc_size_t>(fileSize, kChunkMemoryFloor));
  png_set_chunk_cache_max(png, kChunksKept);
}

// libpng's message of the failure, kept for the report.
void RecordError(png_structp png, png_const_charp message) {
  auto* problem = static_cast<std::string*>(png_get_error_ptr(png));
  if (problem != nullptr) *problem = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

struct ReadStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStruct() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// Deflate packs at most about 1032 bytes into one, so image data this much larger than the
// whole file cannot be in it; such a header is refused before the rows are allocated.
constexpr std::uint64_t kMostInflation = 1100;
constexpr std::uint64_t kHeaderAllowance = 1024;

bool FileCanHold(std::size_t fileSize, png_uint_32 width, png_uint_32 height, int bitsPerPixel) {
  const std::uint64_t dataBytes = std::uint64_t(width) * height * std::uint64_t(bitsPerPixel) / 8;
  return dataBytes <= (std::uint64_t(fileSize) + kHeaderAllowance) * kMostInflation;
}

// One row of 8-bit RGBA laid on black into the image's row for y (counted from the top);
// alphaOnBlack is set when a pixel of the row is not fully opaque.
void CompositeRow(const std::uint8_t* rgba, ImageBuffer& image, png_uint_32 y, bool& alphaOnBlack) {
  const int width = ImageWidth(image);
  std::uint8_t* out = image.data() + PixelOffset(image, 0, static_cast<int>(y));
  unsigned allAlpha = 0xFF;
  for (int x = 0; x < width; ++x, rgba += 4, out += 3) {
    const unsigned alpha = rgba[3];
    allAlpha &= alpha;
    out[0] = LaidOnBlack(rgba[2], alpha);
    out[1] = LaidOnBlack(rgba[1], alpha);
    out[2] = LaidOnBlack(rgba[0], alpha);
  }
  if (allAlpha != 0xFF) alphaOnBlack = true;
}

// Decodes into image, a 24-bit image made here once the header has passed its checks, and
// tells in losses what 8-bit RGB could not keep; false with problem on failure. A plain image is
// read a row at a time through one row of RGBA; an interlaced one needs all its rows at once. Kept
// apart from DecodePng so that nothing with a destructor lives in the frame that longjmp leaves.
bool ReadImage(ReadStruct& s, MemoryReader& reader, ImagePtr& image, ImageLosses& losses,
               std::vector<std::uint8_t>& rgba, std::vector<png_bytep>& rows,
               std::string& problem) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  LimitChunkMemory(s.png, reader.bytes.size());
  png_set_read_fn(s.png, &reader, ReadFromMemory);
  png_read_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  const int colourType = png_get_color_type(s.png, s.info);
  const int bitsPerPixel = png_get_channels(s.png, s.info) * png_get_bit_depth(s.png, s.info);
  if (!FileCanHold(reader.bytes.size(), width, height, bitsPerPixel)) {
    problem = "the file is too short for a " + std::to_string(width) + " x " +
              std::to_string(height) + " image";
    return false;
  }

  if (png_get_bit_depth(s.png, s.info) == 16) losses.reducedFromBits = 16;
  png_set_scale_16(s.png);
  png_set_expand(s.png);  // palettes to RGB, grey below 8 bits to 8, tRNS to alpha
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(s.png);
  }
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
  const int passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);

  const std::uint64_t rowBytes = 4 * std::uint64_t(width);
  if (png_get_rowbytes(s.png, s.info) != rowBytes || rowBytes * height > kMaxImageBytes) {
    problem = "the image is too large";
    return false;
  }
  image = NewImage24(width, height);
  if (!image) throw std::bad_alloc();
  if (passes == 1) {
    rgba.resize(static_cast<std::size_t>(rowBytes));
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(s.png, rgba.data(), nullptr);
      CompositeRow(rgba.data(), *image, y, losses.alphaOnBlack);
    }
  } else {
    rgba.resize(static_cast<std::size_t>(rowBytes * height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + y * rowBytes;
    png_read_image(s.png, rows.data());
    for (png_uint_32 y = 0; y < height; ++y) {
      CompositeRow(rows[y], *image, y, losses.alphaOnBlack);
    }
  }
  png_read_end(s.png, nullptr);
  return true;
}

}  // namespace

DecodedImage DecodePngThroughRgba(const std::vector<std::uint8_t>& bytes) {
  DecodedImage decoded;
  std::string problem = "not a PNG file";
  ReadStruct s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &problem, RecordError, IgnoreWarning);
  if (s.png != nullptr) s.info = png_create_info_struct(s.png);
  try {
    if (s.png == nullptr || s.info == nullptr) throw std::bad_alloc();
    MemoryReader reader{bytes};
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (!ReadImage(s, reader, decoded.image, decoded.losses, rgba, rows, problem)) {
      decoded.image.reset();
      decoded.losses = ImageLosses{};
      decoded.problem = "the PNG cannot be read: " + problem;
    }
  } catch (const std::bad_alloc&) {
    decoded.image.reset();
    decoded.losses = ImageLosses{};
    decoded.problem = "out of memory";
    decoded.outOfMemory = true;
  }
  return decoded;
}

}  // namespace pixmuta::image::testing

#endif
