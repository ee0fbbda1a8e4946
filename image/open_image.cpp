#include "image/open_image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "image/file_handle.h"
#include "image/jpeg_codec.h"
#include "image/large_block.h"
#include "image/messages.h"
#include "image/webp_codec.h"
#include "image/wic_decode.h"

namespace pixmuta::image {

namespace {

OpenedImage Failure(const char* message) { return OpenedImage{nullptr, message}; }

// A path of at least 5 characters whose last four, with A-Z as a-z, are extension (four ASCII
// characters in lower case, such as ".bmp").
bool HasExtension(const std::filesystem::path& path, const char* extension) {
  const std::filesystem::path::string_type& name = path.native();
  const std::size_t count = std::strlen(extension);
  if (name.size() < count + 1) return false;
  const std::size_t start = name.size() - count;
  for (std::size_t i = 0; i < count; ++i) {
    auto c = name[start + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<decltype(c)>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(extension[i])) return false;
  }
  return true;
}

OpenedImage Decoded(ReadFormat format, ByteSource& source) {
  ImageSink sink;
  DecodeResult result = DecodeImage(format, source, sink);
  if (!result.ok) return Failure(result.message);
  return OpenedImage{sink.Take(), nullptr, result.losses};
}

#ifdef _WIN32
OpenedImage DecodedByWic(ByteSource& source) {
  WicDecoded decoded = DecodeWicBytes(source.data(), source.size());
  OpenedImage opened{std::move(decoded.image), decoded.message, decoded.losses};
  if (!opened.image && decoded.format != nullptr) {
    opened.problem = std::string("the ") + decoded.format + " cannot be read: " + decoded.reason;
  } else if (!opened.image && IsWebpData(source.data(), source.size())) {
    opened.problem = std::string("the WebP cannot be read: ") + kNoWebpDecoderReason;
  }
  return opened;
}
#else
// A format read by its own library natively, its failure told as the Windows Imaging
// Component's are: "the TIFF cannot be read: ...".
OpenedImage DecodedNamed(ReadFormat format, const char* name, ByteSource& source) {
  ImageSink sink;
  DecodeResult result = DecodeImage(format, source, sink);
  if (result.ok) return OpenedImage{sink.Take(), nullptr, result.losses};
  OpenedImage opened = Failure(result.message);
  opened.problem = std::string("the ") + name + " cannot be read: " + result.problem;
  return opened;
}
#endif

// The format the program would write these bytes in to keep them what they are. Told before
// the decoder runs, since a BMP's decoder takes the bytes.
std::optional<WriteFormat> WrittenFormatOf(const std::uint8_t* bytes, std::size_t count) {
  const std::optional<ReadFormat> read = ReadFormatOf(bytes, count);
  if (!read) return std::nullopt;
  switch (*read) {
    case ReadFormat::kBmp: return WriteFormat::kBmp;
    case ReadFormat::kPng: return WriteFormat::kPng;
    case ReadFormat::kJpeg: return WriteFormat::kJpeg;
    case ReadFormat::kPnm:  // "P6", "P3": PPM; "P5", "P2": PGM
      return bytes[1] == '5' || bytes[1] == '2' ? WriteFormat::kPgm : WriteFormat::kPpm;
#ifdef _WIN32
    case ReadFormat::kWebp: return std::nullopt;  // read by the Imaging Component alone
#else
    case ReadFormat::kWebp: return WriteFormat::kWebp;
#endif
    case ReadFormat::kGif:
    case ReadFormat::kTiff: return std::nullopt;
  }
  return std::nullopt;
}

OpenedImage DecodedByName(const std::filesystem::path& path, ByteSource& source) {
  if (HasBmpName(path)) {
    return IsBmpData(source.data(), source.size()) ? Decoded(ReadFormat::kBmp, source)
                                                   : Failure(kCannotOpenMessage);
  }
  if (HasPnmName(path)) {
    return IsPnmData(source.data(), source.size()) ? Decoded(ReadFormat::kPnm, source)
                                                   : Failure(kCannotOpenMessage);
  }
  if (IsJpegData(source.data(), source.size())) return Decoded(ReadFormat::kJpeg, source);
#ifdef _WIN32
  return DecodedByWic(source);
#else
  switch (ReadFormatOf(source.data(), source.size()).value_or(ReadFormat::kBmp)) {
    case ReadFormat::kGif: return DecodedNamed(ReadFormat::kGif, "GIF", source);
    case ReadFormat::kTiff: return DecodedNamed(ReadFormat::kTiff, "TIFF", source);
    case ReadFormat::kWebp: return DecodedNamed(ReadFormat::kWebp, "WebP", source);
    default: return Failure(kCannotOpenMessage);
  }
#endif
}

}  // namespace

bool HasBmpName(const std::filesystem::path& path) { return HasExtension(path, ".bmp"); }

bool HasPnmName(const std::filesystem::path& path) {
  return HasExtension(path, ".ppm") || HasExtension(path, ".pgm");
}

FileRead ReadImageFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  FileHandle file = OpenForReading(path);
  if (!file) return FileRead::kCannotRead;
  const std::int64_t length = FileLength(file.get());
  if (length < 0 || std::uint64_t(length) > kMaxImageBytes) return FileRead::kCannotRead;
  try {
    ReserveLargeBlock(bytes, static_cast<std::size_t>(length));
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    bytes = std::vector<std::uint8_t>();
    std::uint8_t head[3];
    const std::size_t got = ReadBytes(file.get(), head, sizeof head);
    bytes.assign(head, head + got);
    return FileRead::kOutOfMemory;
  }
  bytes.resize(ReadBytes(file.get(), bytes.data(), bytes.size()));
  return FileRead::kRead;
}

OpenedImage OpenImageBytes(const std::filesystem::path& path, ByteSource& source) {
  const std::optional<WriteFormat> format = WrittenFormatOf(source.data(), source.size());
  OpenedImage opened = DecodedByName(path, source);
  if (opened.image) opened.format = format;
  return opened;
}

OpenedImage OpenImageAs(ReadFormat format, ByteSource& source) {
  if (format == ReadFormat::kBmp || format == ReadFormat::kPnm) {
    const bool passes = format == ReadFormat::kBmp ? IsBmpData(source.data(), source.size())
                                                   : IsPnmData(source.data(), source.size());
    if (!passes) return Failure(kCannotOpenMessage);
  }
  return Decoded(format, source);
}

OpenedImage OpenImageFile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  switch (ReadImageFile(path, bytes)) {
    case FileRead::kRead: break;
    case FileRead::kCannotRead: return Failure(kCannotOpenMessage);
    case FileRead::kOutOfMemory: {
      // As the readers would: a BMP or PPM/PGM that no block holds cannot be opened.
      const bool ownName = HasBmpName(path) || HasPnmName(path);
#ifdef _WIN32
      const bool other = true;
#else
      const bool other = IsJpegData(bytes.data(), bytes.size());
#endif
      return Failure(!ownName && other ? kOutOfMemoryMessage : kCannotOpenMessage);
    }
  }
  BufferSource source(std::move(bytes));
  return OpenImageBytes(path, source);
}

bool IsBmpFile(const std::filesystem::path& path) {
  if (!HasBmpName(path)) return false;
  std::vector<std::uint8_t> bytes;
  return ReadImageFile(path, bytes) == FileRead::kRead && IsBmpData(bytes.data(), bytes.size());
}

BmpReadResult ReadBmpWithMessage(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (ReadImageFile(path, bytes) != FileRead::kRead)
    return BmpReadResult{nullptr, kCannotOpenMessage};
  return ReadBmpBytes(std::move(bytes));
}

ImagePtr ReadBmp(const std::filesystem::path& path) { return ReadBmpWithMessage(path).image; }

bool IsPnmFile(const std::filesystem::path& path) {
  if (!HasPnmName(path)) return false;
  std::vector<std::uint8_t> bytes;
  return ReadImageFile(path, bytes) == FileRead::kRead && IsPnmData(bytes.data(), bytes.size());
}

std::optional<PnmRaster> ReadPnm(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (ReadImageFile(path, bytes) != FileRead::kRead) return std::nullopt;
  return ReadPnmBytes(std::move(bytes));
}

}  // namespace pixmuta::image
