#pragma once
// Windows bitmap files: the probe, the reader, the conversion to 24 bits, the writer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"
#include "image/image_losses.h"

namespace pixmuta::image {

// Whether the bytes are a BMP's as far as its probe looks: more than 26 of them, "BM", and
// a bfSize (unsigned) no larger than their count.
bool IsBmpData(const std::uint8_t* bytes, std::size_t count);

// A file's bytes as a block (12-byte core headers widened to 40 bytes), or why not:
// "ファイルが開けません" for bytes whose headers reach beyond them, "メモリが足りません" for
// sizes no block holds. A compressed file is returned as read, for IsCompressed to refuse.
struct BmpReadResult {
  ImagePtr image;
  const char* message = nullptr;  // set when image is nullptr
};
BmpReadResult ReadBmpBytes(std::vector<std::uint8_t> bytes);

// The whole read of the Open sequence: ReadBmpBytes of the source's bytes, refused when
// compressed ("圧縮されています"), then ConvertTo24Bit, whose image goes whole to the sink.
DecodeResult DecodeBmp(ByteSource& source, RowSink& sink);

// Takes ownership: returns the same buffer at 24 bits (rows turned bottom-up if needed),
// otherwise a new 24-bit buffer; nullptr (input released) when memory is short.
ImagePtr ConvertTo24Bit(ImagePtr image);

// What ConvertTo24Bit gives up of a block as read: the alpha bit field of a 16- or 32-bit
// image where some pixel is not fully opaque, and bit fields wider than 8 bits.
ImageLosses BmpLosses(const ImageBuffer& image);
// Writes the first bfSize bytes; false when any step fails. The old file survives a failure.
bool WriteBmp(const std::filesystem::path& path, const ImageBuffer& image);
// The same first bfSize bytes as the bytes of a file; false, with problem (UTF-8), when the
// image's headers do not hold them.
bool EncodeBmp(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem);
// As EncodeBmp, but the image's own storage becomes bytes instead of being copied: on
// success the image is left empty.
bool TakeBmpBytes(ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem);

}  // namespace pixmuta::image
