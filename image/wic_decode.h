#pragma once
// Images of the formats the Windows Imaging Component decodes on the machine (PNG, JPEG, GIF,
// TIFF, ICO, and JPEG XR or WebP where installed) as the 24-bit image: the first frame or
// page, 16-bit samples rounded to 8 bits, grey as three equal channels, any alpha laid on
// black (each colour times alpha, rounded), and a JPEG turned the right way up by its EXIF
// orientation. Windows only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"
#include "image/image_losses.h"

namespace pixmuta::image {

struct WicDecoded {
  ImagePtr image;                 // nullptr on failure
  const char* message = nullptr;  // on failure: "ファイルが開けません" or "メモリが足りません"
  std::uint32_t error = 0;  // on failure, the HRESULT of the step that failed, if any
  ImageLosses losses{};     // on success: alpha laid on black, 16-bit samples rounded
  // On failure, when the file's format was known: its name ("PNG", "TIFF" ...) and why it
  // could not be read, in the words of the other readers (UTF-8).
  const char* format = nullptr;
  std::string reason{};
};

// The file, named by its wide path.
WicDecoded DecodeWicFile(const std::filesystem::path& path);
// A whole file's bytes already read.
WicDecoded DecodeWicBytes(const std::uint8_t* bytes, std::size_t count);

// Every image's claimed size is checked against the size of its file before anything of the
// image's size is allocated, by the rule of the native PNG reader (see claim_check.h): a
// PNG at the bits its header gives a pixel, before WIC is asked to open it (its decoder
// decodes the whole image as it opens it), and any other format at 1 bit a pixel. A claim
// that the file cannot hold fails with the reason "the file is too short for a W x H image".

// The bytes of a whole file decoded by WIC, with its failures told in the words of the other
// decoders: on failure problem begins "the FORMAT cannot be read", and outOfMemory is set when
// memory ran out or the image is larger than an image may be.
DecodedImage DecodeWithWic(const std::vector<std::uint8_t>& bytes, const char* format);

}  // namespace pixmuta::image
