#pragma once
// Blocks the size of an image. Each is asked of the system as untouched pages, and one of
// kLargeBlockBytes or more is backed by large pages where the system has them (Linux's
// transparent huge pages), before anything is written into it: a block filled once then
// takes a few hundred page faults instead of tens of thousands.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmuta::image {

constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;
constexpr std::size_t kLargeBlockSlack = std::size_t(128) << 10;

// Gives bytes room for count bytes (its capacity; its size is left as it is), asking for
// large pages when count is kLargeBlockBytes or more and the room is new. New room for a
// large block has kLargeBlockSlack bytes more, so that a block a little larger (the image
// made from a PPM's bytes, with its headers and the padding of its rows) can take the room
// later; the slack is never written, and is small beside a large page, so that a large page
// made resident at the end costs little. Throws std::bad_alloc as reserve does.
void ReserveLargeBlock(std::vector<std::uint8_t>& bytes, std::size_t count);

}  // namespace pixmuta::image
