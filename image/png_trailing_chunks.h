#pragma once
// The chunks of a PNG after the data its rows needed, checked without inflating anything:
// for a file whose image data runs on past its last row, where libpng would inflate all of
// it only to throw it away.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixmuta::image {

// From the chunk that begins at `from` to IEND: each chunk lies within the file, its length
// and type are ones the format allows, and a critical chunk's CRC is right. Empty when they
// are, else the message libpng gives for the first that is not. (The contents of the chunks
// are not read: an ancillary chunk there would be passed over, and a critical one other than
// IDAT and IEND is as rare after the image data as it is wrong.)
std::string TrailingChunksProblem(const std::vector<std::uint8_t>& bytes, std::size_t from);

}  // namespace pixmuta::image
