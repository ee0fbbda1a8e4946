// Reading TIFF: its signature; libtiff natively, reading from the bytes in memory, the first
// page's claimed size judged against the file before anything of that size is allocated, and
// its rows laid into the 24-bit image a band at a time; the Windows Imaging Component in the
// Windows build.
#include "image/tiff_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#ifdef PIXMUTA_HAVE_TIFF
#include <tiffio.h>

#include "image/alpha_on_black.h"
#include "image/claim_check.h"
#elif defined(_WIN32)
#include "image/wic_decode.h"
#endif

namespace pixmuta::image {

bool IsTiffData(const std::uint8_t* bytes, std::size_t count) {
  if (count < 4) return false;
  if (bytes[0] == 'I' && bytes[1] == 'I')
    return (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0;
  if (bytes[0] == 'M' && bytes[1] == 'M')
    return bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
  return false;
}

#ifdef PIXMUTA_HAVE_TIFF

namespace {

struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
  std::string problem{};  // libtiff's first error
};

tmsize_t ReadFromMemory(thandle_t handle, void* destination, tmsize_t count) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (count < 0 || file->position > file->size) return 0;
  const std::size_t given = std::min<std::size_t>(std::size_t(count), file->size - file->position);
  std::memcpy(destination, file->data + file->position, given);
  file->position += given;
  return tmsize_t(given);
}

tmsize_t RefuseWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekInMemory(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = file->position;
  if (whence == SEEK_END) base = file->size;
  const std::uint64_t to = base + offset;
  // Past the end is where a read gets nothing.
  file->position = std::size_t(std::min<std::uint64_t>(to, std::uint64_t(file->size) + 1));
  return to;
}

int CloseMemory(thandle_t) { return 0; }
toff_t SizeOfMemory(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

int RecordError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
  auto* file = static_cast<MemoryFile*>(user);
  if (file != nullptr && file->problem.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    file->problem = text;
  }
  return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  TIFF* tiff = nullptr;
  ~TiffCloser() {
    if (tiff != nullptr) TIFFClose(tiff);
  }
};

struct RgbaImage {
  TIFFRGBAImage image{};
  bool begun = false;
  ~RgbaImage() {
    if (begun) TIFFRGBAImageEnd(&image);
  }
};

// The raster libtiff fills for one band holds about this many pixels.
constexpr std::uint64_t kBandPixels = 1 << 18;

DecodeResult Failed(const MemoryFile& file, const char* otherwise) {
  DecodeResult result;
  result.problem = file.problem.empty() ? otherwise : file.problem;
  return result;
}

DecodeResult Read(TIFF* tiff, MemoryFile& file, RowSink& sink) {
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0) {
    return Failed(file, "the TIFF's first page has no size");
  }
  if (!FileCanHoldPixels(file.size, width, height, 1)) {
    DecodeResult result;
    result.problem = TooShortForImage(width, height);
    return result;
  }
  RgbaImage rgba;
  char refusal[1024] = "";
  if (!TIFFRGBAImageOK(tiff, refusal) || !TIFFRGBAImageBegin(&rgba.image, tiff, 0, refusal)) {
    DecodeResult result;
    result.problem = refusal[0] != '\0' ? refusal : "the TIFF's kind of image cannot be read";
    return result;
  }
  rgba.begun = true;
  rgba.image.req_orientation = ORIENTATION_TOPLEFT;
  // A page stored bottom-up comes the right way only when read whole.
  const bool whole = rgba.image.orientation != ORIENTATION_TOPLEFT &&
                     rgba.image.orientation != ORIENTATION_TOPRIGHT;
  const std::uint32_t band =
      whole ? height : std::uint32_t(std::clamp<std::uint64_t>(kBandPixels / width, 1, height));
  if (!sink.Begin(width, height)) throw std::bad_alloc();
  std::vector<std::uint32_t> raster(std::size_t(width) * band);
  DecodeResult result;
  for (std::uint32_t top = 0; top < height; top += band) {
    const std::uint32_t rows = std::min(band, height - top);
    rgba.image.row_offset = int(top);
    rgba.image.col_offset = 0;
    if (!TIFFRGBAImageGet(&rgba.image, raster.data(), width, rows)) {
      return Failed(file, "the TIFF is damaged");
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint32_t* in = raster.data() + std::size_t(r) * width;
      std::uint8_t* out = sink.Row(top + r);
      for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const std::uint32_t pixel = in[x];
        const unsigned alpha = TIFFGetA(pixel);
        if (alpha != 0xFF) result.losses.alphaOnBlack = true;
        // libtiff hands over colours multiplied by their alpha already: on black as they are.
        out[0] = static_cast<std::uint8_t>(TIFFGetB(pixel));
        out[1] = static_cast<std::uint8_t>(TIFFGetG(pixel));
        out[2] = static_cast<std::uint8_t>(TIFFGetR(pixel));
      }
    }
  }
  result.ok = true;
  return result;
}

}  // namespace

DecodeResult DecodeTiff(ByteSource& source, RowSink& sink) {
  MemoryFile file{source.data(), source.size()};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) {
    DecodeResult result;
    result.outOfMemory = true;
    result.problem = "out of memory";
    return result;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options, RecordError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
  TiffCloser closer;
  closer.tiff = TIFFClientOpenExt("image", "rm", &file, ReadFromMemory, RefuseWrite, SeekInMemory,
                                  CloseMemory, SizeOfMemory, MapNothing, UnmapNothing, options);
  TIFFOpenOptionsFree(options);
  if (closer.tiff == nullptr) return Failed(file, "the TIFF is damaged");
  try {
    return Read(closer.tiff, file, sink);
  } catch (const std::bad_alloc&) {
    DecodeResult result;
    result.outOfMemory = true;
    result.problem = "out of memory";
    return result;
  }
}

#elif defined(_WIN32)

DecodeResult DecodeTiff(ByteSource& source, RowSink& sink) {
  return HandOver(DecodeWithWic(source.Whole(), "TIFF"), sink);
}

#endif

}  // namespace pixmuta::image
