#include <cstdint>
#include <new>
#include <utility>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/messages.h"

namespace pixmuta::image {

namespace {

constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kCoreGrowth = kInfoHeaderSize - kCoreHeaderSize;  // 28

BmpReadResult Refuse(const char* message) { return BmpReadResult{nullptr, message}; }

// The file as it is: its bytes become the block.
ImagePtr ReadPlain(std::vector<std::uint8_t> bytes) {
  ImagePtr image(new (std::nothrow) ImageBuffer);
  if (!image) return nullptr;
  image->bytes = std::move(bytes);
  return image;
}

// A file with the 12-byte core header, widened to the 40-byte information header:
// everything after the core header moves 28 bytes on.
ImagePtr ReadCore(const std::vector<std::uint8_t>& bytes) {
  const std::size_t length = bytes.size();
  if (length < kFileHeaderSize + kCoreHeaderSize) return nullptr;
  ImagePtr image = NewImage(length + kCoreGrowth);
  if (!image) return nullptr;
  std::copy(bytes.begin(), bytes.begin() + kFileHeaderSize, image->data());
  const std::uint8_t* core = bytes.data() + kFileHeaderSize;
  const std::uint64_t fileSize = ReadU32(*image, kBfSize) + std::uint64_t{kCoreGrowth};
  const std::uint64_t offBits = ReadU32(*image, kBfOffBits) + std::uint64_t{kCoreGrowth};
  if (fileSize > UINT32_MAX || offBits > UINT32_MAX) return nullptr;
  WriteU32(*image, kBfSize, static_cast<std::uint32_t>(fileSize));
  WriteU32(*image, kBfOffBits, static_cast<std::uint32_t>(offBits));

  // The information header is all zero but for the fields the core header has.
  WriteU32(*image, kBiSize, kInfoHeaderSize);
  WriteU32(*image, kBiWidth, static_cast<std::uint32_t>(core[4] | (core[5] << 8)));
  WriteU32(*image, kBiHeight, static_cast<std::uint32_t>(core[6] | (core[7] << 8)));
  WriteU16(*image, kBiPlanes, static_cast<std::uint16_t>(core[8] | (core[9] << 8)));
  WriteU16(*image, kBiBitCount, static_cast<std::uint16_t>(core[10] | (core[11] << 8)));

  const std::size_t rest = length - kFileHeaderSize - kCoreHeaderSize;
  std::copy(bytes.end() - static_cast<std::ptrdiff_t>(rest), bytes.end(),
            image->data() + kHeadersSize);
  image->corePalette = true;
  return image;
}

}  // namespace

bool IsBmpData(const std::uint8_t* bytes, std::size_t count) {
  if (count <= 26) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint32_t fileSize =
      static_cast<std::uint32_t>(bytes[2]) | (static_cast<std::uint32_t>(bytes[3]) << 8) |
      (static_cast<std::uint32_t>(bytes[4]) << 16) | (static_cast<std::uint32_t>(bytes[5]) << 24);
  return fileSize <= count;
}

BmpReadResult ReadBmpBytes(std::vector<std::uint8_t> bytes) {
  const std::size_t length = bytes.size();
  if (length < kBiSize + 4 || length > kMaxImageBytes) return Refuse(kCannotOpenMessage);
  const std::uint8_t* sizeField = bytes.data() + kBiSize;
  const bool core = sizeField[0] == kCoreHeaderSize && sizeField[1] == 0 && sizeField[2] == 0 &&
                    sizeField[3] == 0;
  ImagePtr image = core ? ReadCore(bytes) : ReadPlain(std::move(bytes));
  if (!image) return Refuse(kCannotOpenMessage);

  BmpLayout layout;
  switch (CheckBmpLayout(*image, layout)) {
    case LayoutStatus::kMalformed: return Refuse(kCannotOpenMessage);
    case LayoutStatus::kTooLarge: return Refuse(kOutOfMemoryMessage);
    case LayoutStatus::kCompressed: break;
    case LayoutStatus::kSound:
      // A file whose bfSize stops short of its rows keeps all of them.
      if (ReadU32(*image, kBfSize) < layout.rasterEnd) {
        WriteU32(*image, kBfSize, static_cast<std::uint32_t>(layout.rasterEnd));
      }
      break;
  }
  return BmpReadResult{std::move(image), nullptr};
}

DecodeResult DecodeBmp(ByteSource& source, RowSink& sink) {
  DecodeResult result;
  BmpReadResult read;
  try {
    read = ReadBmpBytes(source.Take());
  } catch (const std::bad_alloc&) {
    read = Refuse(kCannotOpenMessage);
  }
  if (!read.image) {
    result.message = read.message;
  } else if (IsCompressed(*read.image)) {
    result.message = kCompressedMessage;
  } else {
    result.losses = BmpLosses(*read.image);
    ImagePtr image = ConvertTo24Bit(std::move(read.image));
    if (!image) {
      result.message = kOutOfMemoryMessage;
    } else {
      sink.Adopt(std::move(image));
      result.ok = true;
      return result;
    }
  }
  result.outOfMemory = result.message == kOutOfMemoryMessage;
  return result;
}

}  // namespace pixmuta::image
