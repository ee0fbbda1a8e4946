#pragma once
// Images as the bytes of whole files, as pixmuta.exe and pixmuta-cli read and write them: PNG
// through libpng natively and through the Windows Imaging Component in the Windows build (a
// build with neither says so for every such image), JPEG through libjpeg-turbo in both; BMP,
// PPM and PGM written by the system's own writers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_losses.h"

namespace pixmuta::image {

// What a decoder makes of a file's bytes: the 24-bit image, or on failure nullptr with
// problem saying why (UTF-8).
struct DecodedImage {
  ImagePtr image;
  std::string problem;
  bool outOfMemory = false;  // the failure is memory that ran out (problem then says so too)
  ImageLosses losses{};      // on success: what the 24 bits could not keep
};

// The formats decoded from a file's bytes.
enum class ReadFormat { kPng, kJpeg };

// The format whose signature the bytes begin with: the PNG signature, or a JPEG's start of
// image and another marker; none for any other bytes.
std::optional<ReadFormat> ReadFormatOf(const std::uint8_t* bytes, std::size_t count);

// The bytes as the format's decoder reads them (see DecodePng and DecodeJpeg).
DecodedImage DecodeImage(ReadFormat format, const std::vector<std::uint8_t>& bytes);

// The formats an image is encoded in.
enum class WriteFormat { kBmp, kPpm, kPgm, kPng };

// BMP: the image's own bfSize bytes. PPM: binary P6. PGM: binary P5, refused unless every
// pixel is grey (red, green and blue equal). PNG: 8-bit RGB. false, with problem (UTF-8),
// when the image cannot be written in the format.
bool EncodeImage(const ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                 std::string& problem);

// As EncodeImage, but a BMP takes the image's own storage instead of a copy of it (the image
// is then left empty); the other formats leave the image as it is.
bool EncodeImageTaking(ImageBuffer& image, WriteFormat format, std::vector<std::uint8_t>& bytes,
                       std::string& problem);

// The library that reads and writes PNG: "libpng 1.6.39", "Windows Imaging Component", or a
// text saying that PNG is left out of this build.
std::string PngLibraryText();
// The library that reads JPEG: "libjpeg-turbo 2.1.5" in both builds.
std::string JpegLibraryText();

}  // namespace pixmuta::image
