#include "png_fixture.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace pixmuta::cli::testing {
namespace {

// Samples per pixel, which sets the row length in MakePng. A palette pixel is a single index.
int ChannelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette
  }
}

// Samples packed as the PNG row holds them: bits from the high end, 16-bit big-endian.
std::vector<std::uint8_t> PackRow(const unsigned* samples, std::size_t count, int depth) {
  std::vector<std::uint8_t> row;
  if (depth == 16) {
    for (std::size_t i = 0; i < count; ++i) {
      row.push_back(static_cast<std::uint8_t>(samples[i] >> 8));
      row.push_back(static_cast<std::uint8_t>(samples[i]));
    }
    return row;
  }
  // Rounds up to whole bytes: 3 samples of 2 bits are 6 bits, and (6 + 7) / 8 gives 1 byte. The
  // zero fill matters because the loop only ORs bits in.
  row.assign((count * depth + 7) / 8, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bit = i * depth;
    // At depth 2, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. Depths 1, 2, 4
    // and 8 divide a byte evenly, so no sample crosses into the next one. A sample above 2^depth -
    // 1 would spill into its neighbour's bits.
    row[bit / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - depth - bit % 8));
  }
  return row;
}

void AppendToString(png_structp png, png_bytep data, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), count);
}

// A string has nothing to flush, but with a null callback libpng would fall back on its own, which
// treats the io pointer as a FILE*.
void Flush(png_structp) {}

bool Write(png_structp png, png_infop info, const PngLayout& layout,
           std::vector<std::vector<std::uint8_t>>& rows, std::vector<png_bytep>& pointers,
           std::string& out) {
  // libpng reports an error by jumping back to this point, where setjmp then returns nonzero. It
  // has to be set before the calls below that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendToString, Flush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Takes whole triples only: 7 bytes give two entries and the last byte is dropped.
  for (std::size_t i = 0; i + 2 < layout.palette.size(); i += 3) {
    palette.push_back(png_color{layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!layout.paletteAlpha.empty()) {
    png_set_tRNS(png, info, layout.paletteAlpha.data(),
                 static_cast<int>(layout.paletteAlpha.size()), nullptr);
  }
  if (!layout.transparentColour.empty()) {
    png_color_16 colour{};
    // One value means grey; otherwise three values are read, so the vector must hold at least
    // three.
    if (layout.transparentColour.size() == 1) {
      colour.gray = static_cast<png_uint_16>(layout.transparentColour[0]);
    } else {
      colour.red = static_cast<png_uint_16>(layout.transparentColour[0]);
      colour.green = static_cast<png_uint_16>(layout.transparentColour[1]);
      colour.blue = static_cast<png_uint_16>(layout.transparentColour[2]);
    }
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  // Writes the chunks that come before the image data, so the palette and transparency must be set
  // by now.
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  (void)rows;
  return true;
}

}  // namespace

std::string MakePng(const PngLayout& layout) {
  const std::size_t perRow = std::size_t(layout.width) * ChannelsOf(layout.colourType);
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<png_bytep> pointers;
  for (int y = 0; y < layout.height; ++y) {
    rows.push_back(PackRow(layout.samples.data() + y * perRow, perRow, layout.depth));
  }
  // The pointers lead into the buffers of rows, which must stay alive and unchanged until Write
  // returns.
  for (auto& row : rows) pointers.push_back(row.data());

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string out;
  const bool ok = png && info && Write(png, info, layout, rows, pointers, out);
  // Runs after a failure too, and accepts null pointers. Bytes already in out are then discarded
  // by the return below.
  png_destroy_write_struct(&png, &info);
  return ok ? out : std::string();
}

bool ReadRgbPng(const std::string& bytes, RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  // Before the next line overwrites it, format describes the file itself. A 16-bit, grey, palette
  // or alpha image differs from PNG_FORMAT_RGB here, so the function returns false although libpng
  // can convert it.
  const bool plainRgb = png.format == PNG_FORMAT_RGB;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  const bool read = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return plainRgb && read;
}

std::uint32_t ChunkCrc(const std::string& typeAndData) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // The unsigned type keeps bytes from 0x80 up from being sign-extended into the high bits of crc.
  for (unsigned char byte : typeAndData) {
    crc ^= byte;
    // 0 - 1 wraps to all ones and 0 - 0 stays zero, so the constant is applied only when the bit
    // shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// Overwrites four existing bytes and never grows the string. The value 13 is stored as 0, 0, 0,
// 13.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk(4, '\0');
  PutU32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  // The length counts data alone, while the CRC covers type and data. The four zeros hold the
  // place of the CRC until the next line fills it in.
  chunk += type + data + std::string(4, '\0');
  PutU32(chunk, chunk.size() - 4, ChunkCrc(type + data));
  return chunk;
}

std::string WithChunkAfterHeader(const std::string& png, const std::string& chunk) {
  // Comes to 33 bytes: the signature, then length, type, data and CRC of IHDR. A shorter png makes
  // substr throw.
  constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;  // signature and IHDR
  return png.substr(0, kHeaderEnd) + chunk + png.substr(kHeaderEnd);
}

std::string ClaimingChunkPng(const std::string& type, std::uint32_t length) {
  // Bytes 10 to 12 stay zero: default compression and filter methods, no interlacing.
  std::string header(13, '\0');
  PutU32(header, 0, 2);
  PutU32(header, 4, 1);
  header[8] = 8;  // depth
  header[9] = 2;  // RGB
  std::string claim(4, '\0');
  PutU32(claim, 0, length);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + claim + type + "abcdefgh";
}

std::string BlackPngWithDataAfterRows(int width, int height, std::size_t extraMebibytes) {
  // Every byte inflated is 0: the filter byte and samples of each row, then the run-on. A
  // mebibyte of zeros deflated after at least 32 KiB of zeros refers only to zeros, so the
  // one piece of deflate made of it may follow itself any number of times.
  if (extraMebibytes == 0) {
    return MakePng({width,
                    height,
                    PNG_COLOR_TYPE_RGB,
                    8,
                    false,
                    std::vector<unsigned>(3 * std::size_t(width) * height, 0),
                    {},
                    {},
                    {}});
  }
  constexpr std::size_t kMebibyte = 1 << 20;
  const std::string zeros(kMebibyte, '\0');
  const std::string rows(std::size_t(height) * (1 + 3 * std::size_t(width)), '\0');
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string out;
  const auto deflateSome = [&stream, &out](const std::string& data, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[1 << 16];
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  deflateSome(rows, Z_NO_FLUSH);
  deflateSome(zeros, Z_SYNC_FLUSH);
  std::string data = out;
  out.clear();
  deflateSome(zeros, Z_SYNC_FLUSH);
  const std::string piece = out;
  deflateEnd(&stream);

  uLong adler = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(rows.data()),
                        static_cast<uInt>(rows.size()));
  const uLong zerosAdler =
      adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(zeros.data()), kMebibyte);
  adler = adler32_combine(adler, zerosAdler, kMebibyte);
  for (std::size_t i = 1; i < extraMebibytes; ++i) {
    data += piece;
    adler = adler32_combine(adler, zerosAdler, kMebibyte);
  }
  // A last, empty stored block (the stream is at a byte boundary after a flush), then the
  // Adler-32.
  data += std::string("\x01\x00\x00\xFF\xFF", 5) + std::string(4, '\0');
  PutU32(data, data.size() - 4, static_cast<std::uint32_t>(adler));

  std::string header(13, '\0');
  PutU32(header, 0, static_cast<std::uint32_t>(width));
  PutU32(header, 4, static_cast<std::uint32_t>(height));
  header[8] = 8;  // depth
  header[9] = 2;  // RGB
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", data) +
         PngChunk("IEND", "");
}

std::size_t FirstIdatOffset(const std::string& png) {
  std::size_t at = 8;
  while (at + 8 <= png.size()) {
    const std::uint32_t length = (std::uint32_t(std::uint8_t(png[at])) << 24) |
                                 (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
                                 (std::uint32_t(std::uint8_t(png[at + 2])) << 8) |
                                 std::uint8_t(png[at + 3]);
    if (png.compare(at + 4, 4, "IDAT") == 0) return at;
    at += 12 + std::size_t(length);
  }
  return std::string::npos;
}

}  // namespace pixmuta::cli::testing
