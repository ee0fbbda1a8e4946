#ifdef _WIN32

#include "image/wic_decode.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/alpha_on_black.h"
#include "image/claim_check.h"
#include "image/exif_orientation.h"
#include "image/file_handle.h"
#include "image/messages.h"
#include "image/png_header.h"
#include "image/wic_com.h"

namespace pixmuta::image {
namespace {

WicDecoded Failure(HRESULT error) {
  WicDecoded failed;
  failed.error = static_cast<std::uint32_t>(error);
  failed.message = error == E_OUTOFMEMORY ? kOutOfMemoryMessage : kCannotOpenMessage;
  return failed;
}

WicDecoded OutOfMemory() { return Failure(E_OUTOFMEMORY); }

// A failure of a file whose format is known, with why.
WicDecoded FormatFailure(HRESULT error, const char* format, std::string reason) {
  WicDecoded failed = Failure(error);
  failed.format = format;
  failed.reason = std::move(reason);
  return failed;
}

WicDecoded FormatFailure(HRESULT error, const char* format) {
  return FormatFailure(error, format, WicErrorText(static_cast<std::uint32_t>(error)));
}

// What is known of a file before WIC opens it: its size (the most there is when it cannot be
// told, so that nothing is refused for it), and a PNG's header.
struct FileFacts {
  std::uint64_t size = UINT64_MAX;
  std::optional<PngHeader> png;
};

FileFacts FactsOf(const std::uint8_t* bytes, std::size_t count) {
  return FileFacts{count, ReadPngHeader(bytes, count)};
}

FileFacts FactsOf(const std::filesystem::path& path) {
  FileFacts facts;
  FileHandle file = OpenForReading(path);
  if (!file) return facts;
  std::uint8_t head[kPngHeaderEnd];
  const std::size_t got = ReadBytes(file.get(), head, sizeof head);
  const std::int64_t length = FileLength(file.get());
  if (length >= 0) facts.size = std::uint64_t(length);
  facts.png = ReadPngHeader(head, got);
  return facts;
}

// A PNG header whose claim the file cannot hold: refused before WIC decodes the image.
std::optional<WicDecoded> RefusedPngClaim(const FileFacts& facts) {
  if (!facts.png) return std::nullopt;
  const PngHeader& header = *facts.png;
  const int bits = PngBitsPerPixel(header);
  // A header that PNG does not allow is WIC's to refuse.
  if (bits == 0 || header.width == 0 || header.height == 0) return std::nullopt;
  if (FileCanHoldPixels(facts.size, header.width, header.height, bits)) return std::nullopt;
  return FormatFailure(WINCODEC_ERR_BADHEADER, "PNG",
                       TooShortForImage(header.width, header.height));
}

struct Container {
  const GUID* guid;
  const char* name;
};
const Container kContainers[] = {
    {&GUID_ContainerFormatPng, "PNG"},     {&GUID_ContainerFormatJpeg, "JPEG"},
    {&GUID_ContainerFormatGif, "GIF"},     {&GUID_ContainerFormatTiff, "TIFF"},
    {&GUID_ContainerFormatBmp, "BMP"},     {&GUID_ContainerFormatIco, "ICO"},
    {&GUID_ContainerFormatWmp, "JPEG XR"}, {&GUID_ContainerFormatDds, "DDS"},
    {&GUID_ContainerFormatWebp, "WebP"},   {&GUID_ContainerFormatHeif, "HEIF"},
};

// The name of the decoder's format: "TIFF"; "image" for one not named here.
const char* ContainerName(IWICBitmapDecoder* decoder) {
  GUID container{};
  if (SUCCEEDED(decoder->GetContainerFormat(&container))) {
    for (const Container& known : kContainers) {
      if (IsEqualGUID(*known.guid, container)) return known.name;
    }
  }
  return "image";
}

std::uint8_t Scale16(unsigned sample) {
  return static_cast<std::uint8_t>((sample * 255 + 32767) / 65535);
}

// Formats with 16-bit samples (little-endian, as WIC keeps them) are read as they are, so
// that each sample is rounded to 8 bits; the format converter would cut the low byte off.
struct SixteenBitFormat {
  const GUID* format;
  int samples;                  // per pixel
  int red, green, blue, alpha;  // the sample of each channel; alpha -1 for none
};
const SixteenBitFormat kSixteenBitFormats[] = {
    {&GUID_WICPixelFormat48bppRGB, 3, 0, 1, 2, -1}, {&GUID_WICPixelFormat48bppBGR, 3, 2, 1, 0, -1},
    {&GUID_WICPixelFormat64bppRGB, 4, 0, 1, 2, -1}, {&GUID_WICPixelFormat64bppRGBA, 4, 0, 1, 2, 3},
    {&GUID_WICPixelFormat64bppBGRA, 4, 2, 1, 0, 3}, {&GUID_WICPixelFormat16bppGray, 1, 0, 0, 0, -1},
};

const SixteenBitFormat* SixteenBitFormatOf(const GUID& format) {
  for (const SixteenBitFormat& known : kSixteenBitFormats) {
    if (IsEqualGUID(*known.format, format)) return &known;
  }
  return nullptr;
}

// The row y of the image from a row of 16-bit samples; alphaOnBlack is set when a pixel is
// not fully opaque.
void LayRow16(const std::uint8_t* row, const SixteenBitFormat& format, ImageBuffer& image, int y,
              bool& alphaOnBlack) {
  const int width = ImageWidth(image);
  std::uint8_t* out = image.data() + PixelOffset(image, 0, y);
  const auto sample = [row](int index) {
    return unsigned(row[2 * index]) | (unsigned(row[2 * index + 1]) << 8);
  };
  unsigned allAlpha = 0xFF;
  for (int x = 0; x < width; ++x, out += 3) {
    const int first = x * format.samples;
    const unsigned red = Scale16(sample(first + format.red));
    const unsigned green = Scale16(sample(first + format.green));
    const unsigned blue = Scale16(sample(first + format.blue));
    if (format.alpha < 0) {
      out[0] = static_cast<std::uint8_t>(blue);
      out[1] = static_cast<std::uint8_t>(green);
      out[2] = static_cast<std::uint8_t>(red);
    } else {
      const unsigned alpha = Scale16(sample(first + format.alpha));
      allAlpha &= alpha;
      out[0] = LaidOnBlack(blue, alpha);
      out[1] = LaidOnBlack(green, alpha);
      out[2] = LaidOnBlack(red, alpha);
    }
  }
  if (allAlpha != 0xFF) alphaOnBlack = true;
}

// The row y of the image from a row of 8-bit BGRA, as LayRow16.
void LayRowBgra(const std::uint8_t* bgra, ImageBuffer& image, int y, bool& alphaOnBlack) {
  const int width = ImageWidth(image);
  std::uint8_t* out = image.data() + PixelOffset(image, 0, y);
  unsigned allAlpha = 0xFF;
  for (int x = 0; x < width; ++x, bgra += 4, out += 3) {
    const unsigned alpha = bgra[3];
    allAlpha &= alpha;
    out[0] = LaidOnBlack(bgra[0], alpha);
    out[1] = LaidOnBlack(bgra[1], alpha);
    out[2] = LaidOnBlack(bgra[2], alpha);
  }
  if (allAlpha != 0xFF) alphaOnBlack = true;
}

// Copies the source into image a row at a time through one row of rowBytes bytes.
template <class LayRow>
HRESULT CopyRows(IWICBitmapSource* source, ImageBuffer& image, std::size_t rowBytes,
                 LayRow layRow) {
  // CopyPixels counts a row's bytes in 32 bits.
  if (rowBytes > std::numeric_limits<UINT>::max()) return E_OUTOFMEMORY;
  std::vector<std::uint8_t> row;
  try {
    row.resize(rowBytes);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  for (int y = 0; y < height; ++y) {
    const WICRect rect{0, y, width, 1};
    const HRESULT copied = source->CopyPixels(&rect, static_cast<UINT>(rowBytes),
                                              static_cast<UINT>(rowBytes), row.data());
    if (FAILED(copied)) return copied;
    layRow(row.data(), image, y);
  }
  return S_OK;
}

// The orientation that the JPEG file at path asks for; 1 when it cannot be read.
int FileOrientation(const std::filesystem::path& path) {
  FileHandle file = OpenForReading(path);
  if (!file) return 1;
  const std::int64_t length = FileLength(file.get());
  if (length <= 0 || std::uint64_t(length) > kMaxImageBytes) return 1;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  if (ReadBytes(file.get(), bytes.data(), bytes.size()) != bytes.size()) return 1;
  return ExifOrientation(bytes.data(), bytes.size());
}

// The first frame of the decoder as a 24-bit image; orientation() is asked only for a JPEG.
template <class Orientation>
WicDecoded DecodeFrame(IWICImagingFactory* factory, IWICBitmapDecoder* decoder,
                       const FileFacts& facts, Orientation orientation) {
  ComRef<IWICBitmapFrameDecode> frame;
  HRESULT result = decoder->GetFrame(0, frame.put());
  if (FAILED(result)) return Failure(result);
  UINT width = 0, height = 0;
  result = frame->GetSize(&width, &height);
  if (FAILED(result)) return Failure(result);
  if (width == 0 || height == 0) return Failure(WINCODEC_ERR_BADIMAGE);
  const int bits = facts.png ? PngBitsPerPixel(*facts.png) : 0;
  if (!FileCanHoldPixels(facts.size, width, height, bits > 0 ? bits : 1)) {
    return FormatFailure(WINCODEC_ERR_BADHEADER, ContainerName(decoder),
                         TooShortForImage(width, height));
  }
  ImagePtr image = NewImage24(width, height);
  if (!image) return OutOfMemory();

  WICPixelFormatGUID format{};
  result = frame->GetPixelFormat(&format);
  if (FAILED(result)) return Failure(result);
  ImageLosses losses;
  if (const SixteenBitFormat* sixteen = SixteenBitFormatOf(format)) {
    losses.reducedFromBits = 16;
    result = CopyRows(frame.get(), *image, std::size_t(width) * sixteen->samples * 2,
                      [sixteen, &losses](const std::uint8_t* row, ImageBuffer& out, int y) {
                        LayRow16(row, *sixteen, out, y, losses.alphaOnBlack);
                      });
  } else {
    // Every format the converter knows goes through straight BGRA: the direct conversion
    // of a palette image to 24-bit BGR is refused by some versions of WIC.
    ComRef<IWICFormatConverter> converter;
    result = factory->CreateFormatConverter(converter.put());
    if (SUCCEEDED(result)) {
      result =
          converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom);
    }
    if (SUCCEEDED(result))
      result = CopyRows(converter.get(), *image, std::size_t(width) * 4,
                        [&losses](const std::uint8_t* row, ImageBuffer& out, int y) {
                          LayRowBgra(row, out, y, losses.alphaOnBlack);
                        });
  }
  if (FAILED(result)) return Failure(result);

  GUID container{};
  if (SUCCEEDED(decoder->GetContainerFormat(&container)) &&
      IsEqualGUID(container, GUID_ContainerFormatJpeg)) {
    const int turn = orientation();
    if (turn != 1) {
      image = OrientedImage(*image, turn);
      if (!image) return OutOfMemory();
    }
  }
  WicDecoded decoded;
  decoded.image = std::move(image);
  decoded.losses = losses;
  return decoded;
}

// DecodeFrame, with a failure told in the words of the other readers where WIC knew the
// format.
template <class Orientation>
WicDecoded DecodeFirstFrame(IWICImagingFactory* factory, IWICBitmapDecoder* decoder,
                            const FileFacts& facts, Orientation orientation) {
  WicDecoded decoded = DecodeFrame(factory, decoder, facts, orientation);
  if (!decoded.image && decoded.message != kOutOfMemoryMessage && decoded.format == nullptr) {
    return FormatFailure(static_cast<HRESULT>(decoded.error), ContainerName(decoder));
  }
  return decoded;
}

}  // namespace

WicDecoded DecodeWicFile(const std::filesystem::path& path) {
  const FileFacts facts = FactsOf(path);
  if (std::optional<WicDecoded> refused = RefusedPngClaim(facts)) return std::move(*refused);
  WicFactory factory;
  if (!factory.get()) return Failure(factory.error());
  ComRef<IWICBitmapDecoder> decoder;
  const HRESULT result = factory.get()->CreateDecoderFromFilename(
      path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, decoder.put());
  if (FAILED(result)) return Failure(result);
  return DecodeFirstFrame(factory.get(), decoder.get(), facts,
                          [&path] { return FileOrientation(path); });
}

WicDecoded DecodeWicBytes(const std::uint8_t* bytes, std::size_t count) {
  if (count > std::numeric_limits<DWORD>::max()) return OutOfMemory();
  const FileFacts facts = FactsOf(bytes, count);
  if (std::optional<WicDecoded> refused = RefusedPngClaim(facts)) return std::move(*refused);
  WicFactory factory;
  if (!factory.get()) return Failure(factory.error());
  ComRef<IWICStream> stream;
  HRESULT result = factory.get()->CreateStream(stream.put());
  if (SUCCEEDED(result)) {
    // WIC only reads the bytes, though its signature does not say so.
    result = stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(count));
  }
  ComRef<IWICBitmapDecoder> decoder;
  if (SUCCEEDED(result)) {
    result = factory.get()->CreateDecoderFromStream(stream.get(), nullptr,
                                                    WICDecodeMetadataCacheOnDemand, decoder.put());
  }
  if (FAILED(result)) return Failure(result);
  return DecodeFirstFrame(factory.get(), decoder.get(), facts,
                          [bytes, count] { return ExifOrientation(bytes, count); });
}

DecodedImage DecodeWithWic(const std::vector<std::uint8_t>& bytes, const char* format) {
  WicDecoded decoded = DecodeWicBytes(bytes.data(), bytes.size());
  DecodedImage result;
  if (decoded.image) {
    result.image = std::move(decoded.image);
    result.losses = decoded.losses;
    return result;
  }
  if (decoded.message == kOutOfMemoryMessage) {
    result.outOfMemory = true;
    result.problem = "out of memory";
  } else {
    const std::string why = !decoded.reason.empty() ? decoded.reason : WicErrorText(decoded.error);
    result.problem = std::string("the ") + format + " cannot be read: " + why;
  }
  return result;
}

}  // namespace pixmuta::image

#endif
