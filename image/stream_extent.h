#pragma once
// How much of a stream an image takes, told from its first bytes as they arrive, so that
// an image on standard input is read no further than its format's headers promise, and a
// stream that cannot be an image is refused as soon as its first bytes show it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pixmuta::image {

// Why a stream was refused, for a caller to put in words of its own.
enum class StreamProblem {
  kNone,
  kNotThisFormat,  // its first bytes are not those of the format
  kDamaged,        // its headers make no sense in the format
  kTooLarge,       // it would take more than an image may occupy
  kReadError,      // the stream could not be read
};

struct StreamExtent {
  enum class Kind {
    kMore,     // read until `bytes` are in hand (or the stream ends), then ask again
    kKnown,    // the image lies in the first `bytes` (or in all of a shorter stream)
    kRefused,  // not an image of this format, or one too large: `message` says which
  };
  Kind kind = Kind::kMore;
  std::uint64_t bytes = 0;
  const char* message = nullptr;                 // one of the system's texts (Shift-JIS)
  StreamProblem problem = StreamProblem::kNone;  // when refused: why

  static StreamExtent More(std::uint64_t bytes) { return StreamExtent{Kind::kMore, bytes}; }
  static StreamExtent Known(std::uint64_t bytes) { return StreamExtent{Kind::kKnown, bytes}; }
  static StreamExtent Refused(const char* message, StreamProblem problem) {
    return StreamExtent{Kind::kRefused, 0, message, problem};
  }
};

// Follows one stream of one format; each call sees every byte read so far, from the first.
class StreamExtentFinder {
 public:
  virtual ~StreamExtentFinder() = default;
  virtual StreamExtent Next(const std::uint8_t* bytes, std::size_t count) = 0;
};

// Whether the count bytes read so far agree with the first bytes of a format's prefix, as far
// as they go (nothing read yet agrees).
bool BeginsLike(const std::uint8_t* bytes, std::size_t count, const std::uint8_t* prefix,
                std::size_t prefixSize);

// A stream that begins with "BM", read as the BMP reader reads a file.
std::unique_ptr<StreamExtentFinder> NewBmpExtentFinder();
// A stream that begins with "P", read as the PPM/PGM reader reads a file.
std::unique_ptr<StreamExtentFinder> NewPnmExtentFinder();
// A stream whose first byte is that of the PNG signature: its chunks, walked as they
// arrive, up to IEND.
std::unique_ptr<StreamExtentFinder> NewPngExtentFinder();
// A stream whose first byte is that of a JPEG's start-of-image marker: its marker segments,
// walked as they arrive, and the coded data of each scan, searched for the end-of-image
// marker.
std::unique_ptr<StreamExtentFinder> NewJpegExtentFinder();

// Appends to bytes until it holds the given total or the stream ends; false on a read
// error.
using ReadUpTo = std::function<bool(std::vector<std::uint8_t>& bytes, std::size_t total)>;

struct FollowedStream {
  bool ok = false;
  const char* message =
      nullptr;  // when !ok: the refusal, or "ファイルが開けません" for a read error
  StreamProblem problem = StreamProblem::kNone;  // when !ok: why
  bool endedEarly = false;  // when ok: the stream ended before its headers' promise
};

// Reads a stream as far as finder says its image reaches, and never more than an image may
// occupy: bytes then holds the image's bytes (all of a stream that ended sooner, which
// endedEarly tells). bytes may already hold the stream's first bytes.
FollowedStream FollowStream(StreamExtentFinder& finder, std::vector<std::uint8_t>& bytes,
                            const ReadUpTo& read);

}  // namespace pixmuta::image
