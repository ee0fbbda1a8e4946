#pragma once
// The failures of the Windows Imaging Component as the messages of the codecs tell them.
// Windows only.

#include <cstdint>
#include <string>

namespace pixmuta::image {

// "WIC error 0x88982F50" with what the code means, for the codes a file can cause.
std::string WicErrorText(std::uint32_t error);

}  // namespace pixmuta::image
