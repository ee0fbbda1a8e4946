// Reading PNG: its signature; libpng natively, with its chunks and allocations held to what the
// file can hold and its rows read straight into the 24-bit image; the Windows Imaging Component in
// the Windows build.
#include "image/png_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#ifdef PIXMUTA_HAVE_PNG
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "image/alpha_on_black.h"
#include "image/byte_order.h"
#include "image/claim_check.h"
#elif defined(_WIN32)
#include "image/wic_decode.h"
#endif

namespace pixmuta::image {

bool IsPngData(const std::uint8_t* bytes, std::size_t count) {
  return count >= sizeof kPngSignature &&
         std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

#ifdef PIXMUTA_HAVE_PNG

// From the chunk that begins at `from` to IEND: each chunk lies within the file, its length
// and type are ones the format allows, and a critical chunk's CRC is right. Empty when they
// are, else the message libpng gives for the first that is not. (The contents of the chunks
// are not read: an ancillary chunk there would be passed over, and a critical one other than
// IDAT and IEND is as rare after the image data as it is wrong.)
std::string TrailingChunksProblem(const std::vector<std::uint8_t>& bytes, std::size_t from);

namespace {

constexpr std::size_t kChunkHeaderSize = 8;  // length and type
constexpr std::size_t kChunkCrcSize = 4;
constexpr std::uint32_t kLargestChunkLength = 0x7FFFFFFF;

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The chunk's type as libpng writes it in a message: letters as they are, other bytes as
// [hex].
std::string TypeInMessage(const std::uint8_t* type) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (IsLetter(type[i])) {
      text += static_cast<char>(type[i]);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "[%02X]", type[i]);
      text += hex;
    }
  }
  return text;
}

bool IsCritical(const std::uint8_t* type) { return (type[0] & 0x20) == 0; }

}  // namespace

std::string TrailingChunksProblem(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::size_t at = from;
  for (;;) {
    if (bytes.size() - at < kChunkHeaderSize) return "the file ends too soon";
    const std::uint32_t length = BigEndian32(bytes.data() + at);
    const std::uint8_t* type = bytes.data() + at + 4;
    if (length > kLargestChunkLength) return "PNG unsigned integer out of range";
    // In the order of the reader's checks: the chunk within the file, then its type.
    const std::size_t left = bytes.size() - at - kChunkHeaderSize;
    if (std::uint64_t(length) + kChunkCrcSize > left) return "the file ends too soon";
    if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3])) {
      return TypeInMessage(type) + ": invalid chunk type";
    }
    if (IsCritical(type)) {
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(4 + length));
      if (crc != BigEndian32(type + 4 + length)) return TypeInMessage(type) + ": CRC error";
    }
    if (std::memcmp(type, "IEND", 4) == 0) return "";
    at += kChunkHeaderSize + length + kChunkCrcSize;
  }
}

namespace {

constexpr char kEndsTooSoon[] = "the file ends too soon";

// Once the last row is in the image, libpng goes on inflating the image data to its end
// before its last row call returns, however far that is. A real file's data ends within a
// few bytes of the last row; past this many, the rest is checked without inflating it.
constexpr std::size_t kMostReadAfterRows = 64 * 1024;
// The value longjmp carries out of libpng when that happens.
constexpr int kRowsComplete = 2;

struct MemoryReader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t position = 0;
  std::size_t nextChunk = sizeof kPngSignature;  // where the next chunk's header starts
  std::size_t chunk = 0;                         // where the chunk being read starts
  bool lastRowPlaced = false;                    // and libpng has not yet returned from it
  std::size_t readAfterRows = 0;
};

// libpng reads each chunk's header on its own and then allocates what the header claims
// before it reads the data; a chunk that runs past the end of the file is refused as soon
// as its header is read, so that a few bytes cannot ask for gigabytes.
void ReadFromMemory(png_structp png, png_bytep destination, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->lastRowPlaced && (reader->readAfterRows += count) > kMostReadAfterRows) {
    png_longjmp(png, kRowsComplete);
  }
  const std::size_t left = reader->bytes.size() - reader->position;
  if (count > left) png_error(png, kEndsTooSoon);
  const std::uint8_t* source = reader->bytes.data() + reader->position;
  if (reader->position == reader->nextChunk && count == kChunkHeaderSize) {
    reader->chunk = reader->position;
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

// Where the rows that libpng hands over go: each row of 8-bit RGBA (a row of a pass, for an
// interlaced image) laid on black straight into its pixels of the 24-bit image.
struct RowPlacer {
  RowSink* sink = nullptr;
  MemoryReader* reader = nullptr;
  bool interlaced = false;
  std::uint64_t rowsLeft = 0;  // rows libpng has still to hand over, of every pass
  bool alphaOnBlack = false;   // a pixel placed so far is not fully opaque
};

// libpng's last transformation of every row, called with the row as it will hand it over.
void PlaceRow(png_structp png, png_row_infop row, png_bytep rgba) {
  auto* placer = static_cast<RowPlacer*>(png_get_user_transform_ptr(png));
  const png_uint_32 passRow = png_get_current_row_number(png);
  int firstColumn = 0, columnStep = 1;
  png_uint_32 y = passRow;
  if (placer->interlaced) {
    const int pass = png_get_current_pass_number(png);
    firstColumn = PNG_PASS_START_COL(pass);
    columnStep = 1 << PNG_PASS_COL_SHIFT(pass);
    y = PNG_ROW_FROM_PASS_ROW(passRow, pass);
  }
  std::uint8_t* out = placer->sink->Row(y) + 3 * std::ptrdiff_t(firstColumn);
  const std::ptrdiff_t step = 3 * std::ptrdiff_t(columnStep);
  unsigned allAlpha = 0xFF;
  for (png_uint_32 x = 0; x < row->width; ++x, rgba += 4, out += step) {
    const unsigned alpha = rgba[3];
    allAlpha &= alpha;
    out[0] = LaidOnBlack(rgba[2], alpha);
    out[1] = LaidOnBlack(rgba[1], alpha);
    out[2] = LaidOnBlack(rgba[0], alpha);
  }
  if (allAlpha != 0xFF) placer->alphaOnBlack = true;
  if (--placer->rowsLeft == 0) placer->reader->lastRowPlaced = true;
}

// The size of the 24-bit image's block: rows of whole 4-byte words and the headers.
std::uint64_t Image24Bytes(std::uint64_t width, std::uint64_t height) {
  return (3 * width + 3) / 4 * 4 * height + kHeadersSize;
}

// The rows of each pass that libpng hands over, one call of png_read_row each; libpng
// passes over a pass that has no pixels.
std::uint64_t RowsToRead(png_uint_32 width, png_uint_32 height, bool interlaced, int pass) {
  if (!interlaced) return pass == 0 ? height : 0;
  if (PNG_PASS_COLS(width, pass) == 0) return 0;
  return PNG_PASS_ROWS(height, pass);
}

// Decodes into image, a 24-bit image made here once the header has passed its checks, and
// tells in losses what 8-bit RGB could not keep; false with problem on failure. The rows come
// one at a time, an interlaced image's pass by pass, and go straight into the image: nothing
// else the size of the image is held. Kept apart from DecodePng so that nothing with a
// destructor lives in the frame that longjmp leaves.
bool ReadImage(ReadStruct& s, MemoryReader& reader, RowPlacer& placer, RowSink& sink,
               ImageLosses& losses, std::string& problem) {
  if (const int jumped = setjmp(png_jmpbuf(s.png))) {
    if (jumped != kRowsComplete) return false;
    // Every row is in the image: the rest of the file is checked as libpng would check it,
    // but its image data is not inflated.
    problem = TrailingChunksProblem(reader.bytes, reader.chunk);
    losses.alphaOnBlack = placer.alphaOnBlack;
    return problem.empty();
  }
  LimitChunkMemory(s.png, reader.bytes.size());
  png_set_read_fn(s.png, &reader, ReadFromMemory);
  png_read_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  const int colourType = png_get_color_type(s.png, s.info);
  const int bitsPerPixel = png_get_channels(s.png, s.info) * png_get_bit_depth(s.png, s.info);
  if (!FileCanHoldPixels(reader.bytes.size(), width, height, bitsPerPixel)) {
    problem = TooShortForImage(width, height);
    return false;
  }

  if (png_get_bit_depth(s.png, s.info) == 16) losses.reducedFromBits = 16;
  png_set_scale_16(s.png);
  png_set_expand(s.png);  // palettes to RGB, grey below 8 bits to 8, tRNS to alpha
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(s.png);
  }
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
  png_set_read_user_transform_fn(s.png, PlaceRow);
  png_set_user_transform_info(s.png, &placer, 0, 0);
  png_read_update_info(s.png, s.info);

  if (png_get_rowbytes(s.png, s.info) != 4 * std::uint64_t(width) ||
      Image24Bytes(width, height) > kMaxImageBytes) {
    problem = "the image is too large";
    return false;
  }
  if (!sink.Begin(width, height)) throw std::bad_alloc();
  placer.sink = &sink;
  placer.reader = &reader;
  placer.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
  const int passes = placer.interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
  for (int pass = 0; pass < passes; ++pass) {
    placer.rowsLeft += RowsToRead(width, height, placer.interlaced, pass);
  }
  for (int pass = 0; pass < passes; ++pass) {
    const std::uint64_t rows = RowsToRead(width, height, placer.interlaced, pass);
    for (std::uint64_t row = 0; row < rows; ++row) png_read_row(s.png, nullptr, nullptr);
  }
  reader.lastRowPlaced = false;
  png_read_end(s.png, nullptr);
  losses.alphaOnBlack = placer.alphaOnBlack;
  return true;
}

}  // namespace

std::string PngLibraryText() { return std::string("libpng ") + png_get_libpng_ver(nullptr); }

DecodeResult DecodePng(ByteSource& source, RowSink& sink) {
  DecodeResult decoded;
  std::string problem = "not a PNG file";
  ReadStruct s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &problem, RecordError, IgnoreWarning);
  if (s.png != nullptr) s.info = png_create_info_struct(s.png);
  try {
    if (s.png == nullptr || s.info == nullptr) throw std::bad_alloc();
    MemoryReader reader{source.Whole()};
    RowPlacer placer;
    decoded.ok = ReadImage(s, reader, placer, sink, decoded.losses, problem);
    if (!decoded.ok) {
      decoded.losses = ImageLosses{};
      decoded.problem = "the PNG cannot be read: " + problem;
    }
  } catch (const std::bad_alloc&) {
    decoded.ok = false;
    decoded.losses = ImageLosses{};
    decoded.problem = "out of memory";
    decoded.outOfMemory = true;
  }
  return decoded;
}

#elif defined(_WIN32)

std::string PngLibraryText() { return "Windows Imaging Component"; }

DecodeResult DecodePng(ByteSource& source, RowSink& sink) {
  return HandOver(DecodeWithWic(source.Whole(), "PNG"), sink);
}

#else

std::string PngLibraryText() { return "not in this build"; }

DecodeResult DecodePng(ByteSource&, RowSink&) {
  DecodeResult decoded;
  decoded.problem = kNoPngMessage;
  return decoded;
}

#endif

DecodedImage DecodePng(const std::vector<std::uint8_t>& bytes) {
  return DecodeImage(ReadFormat::kPng, bytes);
}

}  // namespace pixmuta::image
