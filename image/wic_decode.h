#pragma once
// Images of the formats the Windows Imaging Component decodes on the machine (PNG, JPEG, GIF,
// TIFF, ICO, and JPEG XR or WebP where installed) as the 24-bit image: the first frame or
// page, 16-bit samples rounded to 8 bits, grey as three equal channels, any alpha laid on
// black (each colour times alpha, rounded), and a JPEG turned the right way up by its EXIF
// orientation. Windows only.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "image/image_buffer.h"
#include "image/image_losses.h"

namespace pixmuta::image {

struct WicDecoded {
  ImagePtr image;                 // nullptr on failure
  const char* message = nullptr;  // on failure: "ファイルが開けません" or "メモリが足りません"
  std::uint32_t error = 0;  // on failure, the HRESULT of the step that failed, if any
  ImageLosses losses{};     // on success: alpha laid on black, 16-bit samples rounded
};

// The file, named by its wide path.
WicDecoded DecodeWicFile(const std::filesystem::path& path);
// A whole file's bytes already read.
WicDecoded DecodeWicBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace pixmuta::image
