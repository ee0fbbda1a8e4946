// Reading WebP: its signature; libwebp natively, the claimed size judged against the file
// before anything of that size is allocated; the Windows Imaging Component in the Windows
// build, which says so when the machine has no WebP decoder.
#include "image/webp_codec.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#ifdef PIXMUTA_HAVE_WEBP
#include <webp/decode.h>

#include "image/alpha_on_black.h"
#include "image/claim_check.h"
#elif defined(_WIN32)
#include "image/messages.h"
#include "image/wic_decode.h"
#endif

namespace pixmuta::image {

bool IsWebpData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
         std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

#ifdef PIXMUTA_HAVE_WEBP

namespace {

DecodeResult Failed(std::string problem) {
  DecodeResult result;
  result.problem = std::move(problem);
  return result;
}

std::string StatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "the WebP uses a feature libwebp does not read";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "the file ends too soon";
    default: return "the WebP is damaged";
  }
}

// libwebp decodes the whole image into one BGRA buffer of its own, from which each row is
// laid on black into the sink.
struct Decoder {
  WebPDecoderConfig config;
  ~Decoder() { WebPFreeDecBuffer(&config.output); }
};

}  // namespace

DecodeResult DecodeWebp(ByteSource& source, RowSink& sink) {
  Decoder d;
  if (!WebPInitDecoderConfig(&d.config)) return Failed("libwebp is not the version built for");
  const VP8StatusCode status = WebPGetFeatures(source.data(), source.size(), &d.config.input);
  if (status != VP8_STATUS_OK) return Failed(StatusText(status));
  if (d.config.input.has_animation) return Failed("an animated WebP cannot be read");
  const int width = d.config.input.width, height = d.config.input.height;
  if (width <= 0 || height <= 0) return Failed("the WebP has no pixels");
  if (!FileCanHoldPixels(source.size(), std::uint64_t(width), std::uint64_t(height), 1)) {
    return Failed(TooShortForImage(std::uint64_t(width), std::uint64_t(height)));
  }
  DecodeResult result;
  try {
    if (!sink.Begin(width, height)) throw std::bad_alloc();
    d.config.output.colorspace = MODE_BGRA;
    const VP8StatusCode decoded = WebPDecode(source.data(), source.size(), &d.config);
    if (decoded == VP8_STATUS_OUT_OF_MEMORY) throw std::bad_alloc();
    if (decoded != VP8_STATUS_OK) return Failed(StatusText(decoded));
    const WebPRGBABuffer& buffer = d.config.output.u.RGBA;
    if (d.config.output.width != width || d.config.output.height != height) {
      return Failed("the WebP is damaged");
    }
    const std::uint8_t* rows = buffer.rgba;
    const int stride = buffer.stride;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* in = rows + std::ptrdiff_t(y) * stride;
      std::uint8_t* out = sink.Row(y);
      for (int x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned alpha = in[3];
        if (alpha != 0xFF) result.losses.alphaOnBlack = true;
        out[0] = LaidOnBlack(in[0], alpha);
        out[1] = LaidOnBlack(in[1], alpha);
        out[2] = LaidOnBlack(in[2], alpha);
      }
    }
  } catch (const std::bad_alloc&) {
    result.outOfMemory = true;
    result.problem = "out of memory";
    return result;
  }
  result.ok = true;
  return result;
}

#elif defined(_WIN32)

// On a machine with no WebP decoder the Imaging Component knows no format in the file.
DecodeResult DecodeWebp(ByteSource& source, RowSink& sink) {
  WicDecoded wic = DecodeWicBytes(source.data(), source.size());
  DecodedImage decoded;
  decoded.image = std::move(wic.image);
  decoded.losses = wic.losses;
  decoded.message = wic.message;
  decoded.outOfMemory = !decoded.image && wic.message == kOutOfMemoryMessage;
  if (decoded.outOfMemory) {
    decoded.problem = "out of memory";
  } else if (!decoded.image) {
    decoded.problem = std::string("the WebP cannot be read: ") +
                      (wic.format != nullptr ? wic.reason : kNoWebpDecoderReason);
  }
  return HandOver(std::move(decoded), sink);
}

#endif

}  // namespace pixmuta::image
