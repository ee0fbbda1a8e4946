#pragma once
// The 24-bit image as an 8-bit RGB PNG, through the Windows Imaging Component. Windows only.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "image/image_buffer.h"

namespace pixmuta::image {

// The whole PNG file in bytes; false when WIC fails, with error the HRESULT of the step.
bool EncodePngWic(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::uint32_t& error);

// The PNG written beside path and moved over it in one step (WriteFileReplacing); false
// when encoding or any step of the writing fails, and the old file is then as it was.
bool WritePngFile(const std::filesystem::path& path, const ImageBuffer& image);

}  // namespace pixmuta::image
