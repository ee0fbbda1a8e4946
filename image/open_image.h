#pragma once
// The whole Open sequence of an image file, as the program and pixmuta-cli both use it: the
// file's bytes are read, then decoded through image_codecs.h. The rules a file's name adds
// live here alone: a BMP is read only from a name ending in .bmp, a PPM or PGM only from one
// ending in .ppm or .pgm (at least 5 bytes long, any case); a file so named that is neither
// is refused. Any other name is read as a JPEG when its bytes begin as one, and on Windows
// as whatever the Windows Imaging Component knows (PNG, GIF, TIFF ...); natively as a GIF,
// TIFF or WebP when its bytes begin as one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/bmp_file.h"
#include "image/image_buffer.h"
#include "image/image_codecs.h"
#include "image/image_losses.h"
#include "image/pnm_file.h"

namespace pixmuta::image {

struct OpenedImage {
  ImagePtr image;  // the 24-bit image, or nullptr on failure
  const char* message =
      nullptr;  // on failure: "ファイルが開けません", "圧縮されています" or "メモリが足りません"
  ImageLosses losses{};  // on success: what the 24 bits could not keep
  // On failure of a file that the Windows Imaging Component knew the format of, or of a GIF,
  // TIFF or WebP natively: why, in the words of the other readers (UTF-8), "the TIFF cannot
  // be read: ..."; else empty. A WebP on a Windows machine with no WebP decoder: "the WebP
  // cannot be read: this machine has no WebP decoder".
  std::string problem{};
  // On success: the format the file's bytes are in, when the program writes that format
  // (BMP, PPM, PGM, PNG, JPEG, and WebP natively); none for GIF, TIFF and the other formats
  // it only reads.
  std::optional<WriteFormat> format{};
};

// Whether the Open sequence reads the file by its name as a PPM or PGM: its name ends in
// ".ppm" or ".pgm", in either case.
bool HasPnmName(const std::filesystem::path& path);
// The same for a BMP: a name ending in ".bmp".
bool HasBmpName(const std::filesystem::path& path);

// What reading a file's bytes gave.
enum class FileRead {
  kRead,         // bytes holds the file (what could be read of it)
  kCannotRead,   // not a regular file that opens, or longer than kMaxImageBytes
  kOutOfMemory,  // no memory for its bytes: bytes then holds at most its first 3
};
FileRead ReadImageFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Read the bytes, then decode them by the rules of the name.
OpenedImage OpenImageFile(const std::filesystem::path& path);
// The decoding half of OpenImageFile, for bytes already read from the file named by path.
OpenedImage OpenImageBytes(const std::filesystem::path& path, ByteSource& source);
// The BMP or the PPM/PGM step of the sequence, for bytes whose format is known by another way
// than a name (standard input, told by its first bytes): refused unless the bytes pass the
// format's probe.
OpenedImage OpenImageAs(ReadFormat format, ByteSource& source);

// The steps of the sequence for a file, by name: the name rule and the probe of the bytes,
// then the reader.
bool IsBmpFile(const std::filesystem::path& path);
ImagePtr ReadBmp(const std::filesystem::path& path);
BmpReadResult ReadBmpWithMessage(const std::filesystem::path& path);
bool IsPnmFile(const std::filesystem::path& path);
std::optional<PnmRaster> ReadPnm(const std::filesystem::path& path);

}  // namespace pixmuta::image
