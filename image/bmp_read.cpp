/*
 * Loads a bitmap file into one block and settles whether it can be used. ReadBmpWithMessage peeks
 * at biSize to choose between ReadPlain and ReadCore, which both read from the start of the file,
 * then lets CheckBmpLayout judge the block and turns its status into an image or a message.
 * ReadBmp is the same path without the message.
 */
#include <cstdint>
#include <utility>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/file_handle.h"
#include "image/messages.h"

namespace pixmuta::image {

namespace {

constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kCoreGrowth = kInfoHeaderSize - kCoreHeaderSize;  // 28

BmpReadResult Refuse(const char* message) { return BmpReadResult{nullptr, message}; }

// The whole file as it is.
ImagePtr ReadPlain(std::FILE* file, std::int64_t length) {
  ImagePtr image = NewImage(static_cast<std::size_t>(length));
  if (!image) return nullptr;
  const std::size_t got = ReadBytes(file, image->data(), image->size());
  // If fewer bytes arrive than the length promised, the block shrinks to them, so the layout check
  // measures real data and not an unfilled tail.
  image->bytes.resize(got);
  return image;
}

// A file with the 12-byte core header, widened to the 40-byte information header:
// everything after the core header moves 28 bytes on.
ImagePtr ReadCore(std::FILE* file, std::int64_t length) {
  if (length < static_cast<std::int64_t>(kFileHeaderSize + kCoreHeaderSize)) return nullptr;
  ImagePtr image = NewImage(static_cast<std::size_t>(length) + kCoreGrowth);
  if (!image) return nullptr;
  std::uint8_t core[kCoreHeaderSize];
  if (ReadBytes(file, image->data(), kFileHeaderSize) != kFileHeaderSize ||
      ReadBytes(file, core, kCoreHeaderSize) != kCoreHeaderSize) {
    return nullptr;
  }
  // Both values count the header that grows, so an offBits of 26 becomes 54. The sums are 64-bit
  // so that one past 32 bits is refused instead of wrapping.
  const std::uint64_t fileSize = ReadU32(*image, kBfSize) + std::uint64_t{kCoreGrowth};
  const std::uint64_t offBits = ReadU32(*image, kBfOffBits) + std::uint64_t{kCoreGrowth};
  if (fileSize > UINT32_MAX || offBits > UINT32_MAX) return nullptr;
  WriteU32(*image, kBfSize, static_cast<std::uint32_t>(fileSize));
  WriteU32(*image, kBfOffBits, static_cast<std::uint32_t>(offBits));

  // The information header is all zero but for the fields the core header has.
  WriteU32(*image, kBiSize, kInfoHeaderSize);
  // Core dimensions are unsigned 16-bit values, so they stay positive once widened and the rows
  // are taken as bottom-up.
  WriteU32(*image, kBiWidth, static_cast<std::uint32_t>(core[4] | (core[5] << 8)));
  WriteU32(*image, kBiHeight, static_cast<std::uint32_t>(core[6] | (core[7] << 8)));
  WriteU16(*image, kBiPlanes, static_cast<std::uint16_t>(core[8] | (core[9] << 8)));
  WriteU16(*image, kBiBitCount, static_cast<std::uint16_t>(core[10] | (core[11] << 8)));

  const std::size_t rest = static_cast<std::size_t>(length) - kFileHeaderSize - kCoreHeaderSize;
  const std::size_t got = ReadBytes(file, image->data() + kHeadersSize, rest);
  image->bytes.resize(kHeadersSize + got);
  // The palette was moved unchanged with its 3-byte entries; this flag makes CheckBmpLayout step
  // through it by 3 instead of 4.
  image->corePalette = true;
  return image;
}

}  // namespace

BmpReadResult ReadBmpWithMessage(const std::filesystem::path& path) {
  FileHandle file = OpenForReading(path);
  if (!file) return Refuse(kCannotOpenMessage);
  const std::int64_t length = FileLength(file.get());
  // The file must reach the end of biSize, which is read next. A failed FileLength, -1, is refused
  // here too.
  if (length < static_cast<std::int64_t>(kBiSize + 4) ||
      length > static_cast<std::int64_t>(kMaxImageBytes)) {
    return Refuse(kCannotOpenMessage);
  }

  std::uint8_t sizeField[4];
  // The second seek matters: the readers below expect to begin at byte 0.
  if (std::fseek(file.get(), kBiSize, SEEK_SET) != 0 || ReadBytes(file.get(), sizeField, 4) != 4 ||
      std::fseek(file.get(), 0, SEEK_SET) != 0) {
    return Refuse(kCannotOpenMessage);
  }
  const bool core = sizeField[0] == kCoreHeaderSize && sizeField[1] == 0 && sizeField[2] == 0 &&
                    sizeField[3] == 0;
  ImagePtr image = core ? ReadCore(file.get(), length) : ReadPlain(file.get(), length);
  // A failed allocation in either reader also ends here; the memory message comes only from
  // kTooLarge.
  if (!image) return Refuse(kCannotOpenMessage);

  BmpLayout layout;
  switch (CheckBmpLayout(*image, layout)) {
    case LayoutStatus::kMalformed: return Refuse(kCannotOpenMessage);
    case LayoutStatus::kTooLarge: return Refuse(kOutOfMemoryMessage);
    case LayoutStatus::kCompressed: break;
    case LayoutStatus::kSound:
      // A file whose bfSize stops short of its rows keeps all of them.
      if (ReadU32(*image, kBfSize) < layout.rasterEnd) {
        // WriteBmp and EncodeBmp keep just bfSize bytes, so a short value would lose rows. With
        // offBits 54 and two rows of 16 bytes, a bfSize of 0 becomes 86.
        WriteU32(*image, kBfSize, static_cast<std::uint32_t>(layout.rasterEnd));
      }
      break;
  }
  return BmpReadResult{std::move(image), nullptr};
}

ImagePtr ReadBmp(const std::filesystem::path& path) { return ReadBmpWithMessage(path).image; }

}  // namespace pixmuta::image
