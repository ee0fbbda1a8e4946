#pragma once
// What the Windows Imaging Component decodes on this machine. Windows only.

#include <string>
#include <vector>

namespace pixmuta::image {

// The file extensions of each decoder, as the decoder names them, in lower case without the
// dot ({"png"}, {"jpeg", "jpe", "jpg", "jfif", "exif"} ...); empty when WIC cannot be had.
std::vector<std::vector<std::string>> WicDecoderExtensions();

}  // namespace pixmuta::image
