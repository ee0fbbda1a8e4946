#pragma once
// An image on standard input, read no further than its format's headers promise.

#include <cstdint>
#include <string>
#include <vector>

namespace pixmuta::cli {

enum class StreamFormat { kBmp, kPnm, kPng, kJpeg };

struct StreamRead {
  bool ok = false;
  StreamFormat format = StreamFormat::kBmp;
  const char* message = nullptr;  // when !ok: one of the system's texts (Shift-JIS)
  std::string reason{};           // when !ok: why, where it is known (UTF-8)
  bool endedEarly = false;        // when ok: the stream ended before its headers' promise
};

// Reads the bytes of one image from standard input into bytes: the format is told by the
// first bytes, and a stream that cannot be an image of a known format (or whose headers
// promise more than an image may occupy) is refused as soon as its bytes show it. A stream
// that ends sooner than its headers promise is kept as it is, for the reader to judge.
// Standard input on a terminal is refused before anything is read.
StreamRead ReadImageFromStandardInput(std::vector<std::uint8_t>& bytes);

}  // namespace pixmuta::cli
