#pragma once
// Images as the bytes of whole files, as pixmuta.exe and pixmuta-cli read and write them: PNG
// through libpng natively and through the Windows Imaging Component in the Windows build (a
// build with neither says so for every such image), JPEG through libjpeg-turbo in both; BMP,
// PPM and PGM written by the system's own writers; GIF, TIFF and WebP read through giflib,
// libtiff and libwebp natively (WebP written too) and the Imaging Component on Windows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_losses.h"

namespace pixmuta::image {

// Reading: a decoder takes a file's bytes from a ByteSource and hands the image's rows, top
// row first, to a RowSink. The format is chosen by the bytes' signature (ReadFormatOf), never
// by a file's name: the rules that names add (which extensions may hold which formats) belong
// to the Open sequence (open_image.h), which then reads through here as every other road does.
//
// The contract, for every decoder:
// - It reads no byte outside [data(), data() + size()) of its source. BMP takes the bytes
//   (Take) to keep as its block; PNG and JPEG, read by libraries that want the whole file in
//   memory, read Whole().
// - On success it has called the sink's Begin once, then asked for rows 0 .. height - 1 in
//   order (an interlaced PNG asks again from the top for each pass, and reads back what it
//   wrote), and filled each; or, for a format whose file is itself the image's block (BMP,
//   whose headers and palette the image keeps as they are), it has handed that block whole to
//   Adopt. A JPEG that its EXIF orientation turns, and any image the Windows Imaging
//   Component decodes, is made whole and adopted. The sink then holds the image.
// - On failure the sink may hold part of an image, which its owner discards.

// The bytes of one image file. Today every source is a buffer holding the whole file; a
// source that is still receiving bytes would give those that have arrived.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual const std::uint8_t* data() const = 0;
  virtual std::size_t size() const = 0;
  // The bytes as a block of the caller's own: moved out when the source owns them (the
  // source is then empty), else copied. Throws std::bad_alloc when memory is short.
  virtual std::vector<std::uint8_t> Take() = 0;
  // The whole file as one buffer, for a library that decodes from memory (libjpeg, libpng,
  // the Windows Imaging Component); a source still receiving bytes gathers them first.
  virtual const std::vector<std::uint8_t>& Whole() = 0;
};

// A whole file's bytes in memory, owned (moved in) or borrowed (the caller keeps them alive).
class BufferSource final : public ByteSource {
 public:
  explicit BufferSource(std::vector<std::uint8_t>&& owned) : owned_(std::move(owned)) {}
  explicit BufferSource(const std::vector<std::uint8_t>& borrowed) : borrowed_(&borrowed) {}
  const std::uint8_t* data() const override { return Bytes().data(); }
  std::size_t size() const override { return Bytes().size(); }
  std::vector<std::uint8_t> Take() override {
    if (borrowed_ != nullptr) return *borrowed_;
    return std::move(owned_);
  }
  const std::vector<std::uint8_t>& Whole() override { return Bytes(); }

 private:
  const std::vector<std::uint8_t>& Bytes() const { return borrowed_ ? *borrowed_ : owned_; }
  std::vector<std::uint8_t> owned_;
  const std::vector<std::uint8_t>* borrowed_ = nullptr;
};

// Where a decoder puts the image it reads.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // The image is width x height pixels (both positive); false when no image of that size can
  // be held (memory short, or a block larger than kMaxImageBytes).
  virtual bool Begin(std::int64_t width, std::int64_t height) = 0;
  // Where row y (0 the top) goes: 3 x width bytes, blue, green, red for each pixel.
  virtual std::uint8_t* Row(std::int64_t y) = 0;
  // The image as a whole block, in place of Begin and Row.
  virtual void Adopt(ImagePtr block) = 0;
};

// The sink of every reader today: rows written straight into a 24-bit ImageBuffer (stored
// bottom-up, as the block is).
class ImageSink final : public RowSink {
 public:
  bool Begin(std::int64_t width, std::int64_t height) override;
  std::uint8_t* Row(std::int64_t y) override;
  void Adopt(ImagePtr block) override { image_ = std::move(block); }
  // The image the decoder left; nullptr when there is none. The sink is then empty.
  ImagePtr Take() { return std::move(image_); }

 private:
  ImagePtr image_;
  std::uint8_t* rows_ = nullptr;  // stored row 0
  std::size_t stride_ = 0;
  std::int64_t height_ = 0;
};

// What a decoder says of a file's bytes; the image itself is in its sink.
struct DecodeResult {
  bool ok = false;
  std::string problem{};     // on failure: why (UTF-8)
  bool outOfMemory = false;  // the failure is memory that ran out (problem then says so too)
  // On failure: what the Open sequence shows for it, "ファイルが開けません",
  // "圧縮されています" or "メモリが足りません".
  const char* message = nullptr;
  ImageLosses losses{};  // on success: what the 24 bits could not keep
};

// What a decoder makes of a file's bytes: the 24-bit image, or on failure nullptr with
// problem saying why (UTF-8).
struct DecodedImage {
  ImagePtr image;
  std::string problem;
  bool outOfMemory = false;       // the failure is memory that ran out (problem then says so too)
  ImageLosses losses{};           // on success: what the 24 bits could not keep
  const char* message = nullptr;  // on failure: as DecodeResult's
};

// The formats decoded from a file's bytes.
enum class ReadFormat { kPng, kJpeg, kBmp, kPnm, kGif, kTiff, kWebp };

// The format whose signature the bytes begin with: the PNG signature; a JPEG's start of
// image and another marker; a BMP's "BM" in more than 26 bytes whose bfSize (unsigned) does
// not exceed their count; a PPM's or PGM's "P6", "P3", "P5" or "P2"; "GIF87a" or "GIF89a"; a
// TIFF's "II" or "MM" and 42; a WebP's "RIFF" and "WEBP". None for any other bytes.
std::optional<ReadFormat> ReadFormatOf(const std::uint8_t* bytes, std::size_t count);

// PNG: every colour type and bit depth as 24 bits, any alpha composited on black. JPEG: 24
// bits turned the right way up by its EXIF orientation. BMP: the file's block as it is (12-byte
// core headers widened to 40 bytes), refused when compressed, then converted to 24 bits.
// PPM/PGM: the four kinds, samples scaled from maxval to 0..255. PNG and JPEG say why they
// fail in problem; BMP and PPM/PGM, whose failures are told by message alone, leave it empty.
// GIF: the first frame; TIFF: the first page; WebP: a still image; each through its library
// natively and the Windows Imaging Component in the Windows build, any alpha laid on black,
// and each saying why it fails in problem.
DecodeResult DecodeImage(ReadFormat format, ByteSource& source, RowSink& sink);

// What a decoder that made its image whole says, the image handed to the sink.
DecodeResult HandOver(DecodedImage decoded, RowSink& sink);

// DecodeImage into an ImageSink, the image then given out.
DecodedImage DecodeImage(ReadFormat format, ByteSource& source);
DecodedImage DecodeImage(ReadFormat format, const std::vector<std::uint8_t>& bytes);

// The qualities a JPEG is written at, and the one used when none is given (that of cjpeg,
// ImageMagick and libvips).
constexpr int kMinJpegQuality = 1;
constexpr int kMaxJpegQuality = 100;
constexpr int kDefaultJpegQuality = 75;

// The formats an image is encoded in.
enum class WriteFormat { kBmp, kPpm, kPgm, kPng, kJpeg, kWebp };

// BMP: the image's own bfSize bytes. PPM: binary P6. PGM: binary P5, refused unless every
// pixel is grey (red, green and blue equal). PNG: 8-bit RGB. JPEG: baseline at jpegQuality
// (1 to 100). WebP: lossy at kWebpQuality (webp_codec.h), natively only. false, with problem
// (UTF-8), when the image cannot be written in the format. threads: how many threads may
// share the conversion of a large image's rows (PPM, PGM); the bytes are the same for any.
bool EncodeImage(const ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                 std::string& problem, int jpegQuality = kDefaultJpegQuality, int threads = 1);

// As EncodeImage, but a BMP takes the image's own storage instead of a copy of it (the image
// is then left empty); the other formats leave the image as it is.
bool EncodeImageTaking(ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                       std::string& problem, int jpegQuality = kDefaultJpegQuality,
                       int threads = 1);

// The library that reads and writes PNG: "libpng 1.6.39", "Windows Imaging Component", or a
// text saying that PNG is left out of this build.
std::string PngLibraryText();
// The library that reads and writes JPEG: "libjpeg-turbo 2.1.5" in both builds.
std::string JpegLibraryText();

}  // namespace pixmuta::image
