/*
 * Reads a stream in steps led by a format's finder: the finder looks at the bytes in hand and
 * names a total, read fetches up to it, and the finder is asked again until the extent is known,
 * refused or the stream ends.
 */
#include "image/stream_extent.h"

#include <cstring>

#include "image/image_buffer.h"
#include "image/messages.h"

namespace pixmuta::image {

bool BeginsLike(const std::uint8_t* bytes, std::size_t count, const std::uint8_t* prefix,
                std::size_t prefixSize) {
  // Only the shorter length is compared: "B" agrees with "BM", "BX" does not.
  const std::size_t compared = count < prefixSize ? count : prefixSize;
  return compared == 0 || std::memcmp(bytes, prefix, compared) == 0;
}

FollowedStream FollowStream(StreamExtentFinder& finder, std::vector<std::uint8_t>& bytes,
                            const ReadUpTo& read) {
  // More than an image may occupy is never read, whatever the headers say.
  constexpr std::uint64_t kLimit = std::uint64_t(kMaxImageBytes) + 1;
  for (;;) {
    // The pointer is taken afresh each round because read may have moved the vector's storage. A
    // finder has to ask for more than is in hand to get new bytes in the next round.
    const StreamExtent extent = finder.Next(bytes.data(), bytes.size());
    if (extent.kind == StreamExtent::Kind::kRefused) {
      return FollowedStream{false, extent.message, extent.problem};
    }
    // The limit is one byte past the largest image, so reaching it proves the stream too large.
    const std::size_t target =
        static_cast<std::size_t>(extent.bytes < kLimit ? extent.bytes : kLimit);
    if (!read(bytes, target)) {
      return FollowedStream{false, kCannotOpenMessage, StreamProblem::kReadError};
    }
    if (bytes.size() > kMaxImageBytes) {
      return FollowedStream{false, kCannotOpenMessage, StreamProblem::kTooLarge};
    }
    const bool endedEarly = bytes.size() < target;
    if (extent.kind == StreamExtent::Kind::kKnown) {
      // The caller may have put in more than the image takes: with 16 bytes in hand and an extent
      // of 10, the last 6 go.
      if (bytes.size() > target) bytes.resize(target);
      return FollowedStream{true, nullptr, StreamProblem::kNone, endedEarly};
    }
    // The stream ended before the headers were whole: the reader judges what came.
    if (endedEarly) return FollowedStream{true, nullptr, StreamProblem::kNone, true};
  }
}

}  // namespace pixmuta::image
