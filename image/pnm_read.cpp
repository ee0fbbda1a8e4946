// PPM and PGM files read from their bytes. The common kind, a binary pixmap of maxval 255,
// goes straight from its bytes to the sink's rows: they are the image's rows, top first and
// red first, so each is turned about on its way. Every other file goes through a PnmRaster.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "image/messages.h"
#include "image/pnm_file.h"
#include "image/pnm_header.h"
#include "image/pnm_samples.h"
#include "image/row_convert.h"

namespace pixmuta::image {

namespace {

void FillFromText(const PnmRaster& raster, bool colour, RowSink& sink) {
  SampleReader samples(raster.raster, true, raster.maxval);
  LaySamples(samples, std::uint64_t(raster.width), std::uint64_t(raster.height), colour, sink);
}

}  // namespace

void LaySamples(SampleReader& samples, std::uint64_t width, std::uint64_t height, bool colour,
                RowSink& sink) {
  for (std::uint64_t row = 0; row < height; ++row) {
    std::uint8_t* pixel = sink.Row(std::int64_t(row));
    for (std::uint64_t column = 0; column < width; ++column, pixel += 3) {
      if (colour) {
        pixel[2] = samples.Next();
        pixel[1] = samples.Next();
        pixel[0] = samples.Next();
      } else {
        pixel[0] = pixel[1] = pixel[2] = samples.Next();
      }
    }
  }
}

namespace {

// A row at a time: the row's samples converted together, then laid out blue, green, red.
bool FillFromBinary(const PnmRaster& raster, bool colour, RowSink& sink) {
  const std::uint64_t width = static_cast<std::uint64_t>(raster.width);
  const std::uint64_t height = static_cast<std::uint64_t>(raster.height);
  const std::size_t perRow = static_cast<std::size_t>(width * (colour ? 3 : 1));
  BinarySamples samples(raster.raster, raster.maxval);
  std::vector<std::uint8_t> levels;
  try {
    levels.resize(perRow);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::uint64_t row = 0; row < height; ++row) {
    samples.Convert(row * perRow, perRow, levels.data());
    std::uint8_t* pixel = sink.Row(std::int64_t(row));
    if (colour) {
      SwapRedAndBlue(levels.data(), pixel, width);
    } else {
      BgrFromGrey(levels.data(), pixel, width);
    }
  }
  return true;
}

// The raster's samples as the sink's rows; false when memory is short.
bool FillRows(const PnmRaster& raster, RowSink& sink) {
  const PnmKind kind = PnmKindOf(raster.kind[0], raster.kind[1]);
  if (kind == PnmKind::kUnknown || raster.width <= 0 || raster.height <= 0) return false;
  if (!sink.Begin(raster.width, raster.height)) return false;
  if (IsPlainText(kind)) {
    FillFromText(raster, IsColour(kind), sink);
    return true;
  }
  return FillFromBinary(raster, IsColour(kind), sink);
}

// Where a header's raster begins: after it, or for a binary file whose header ended in CR LF
// and whose bytes hold one byte more than its samples, after the LF. 0 when the bytes hold
// fewer samples than the header promises: this is known before any image is allocated, so
// that a few bytes of header cannot ask for gigabytes.
std::size_t RasterStart(const PnmHeaderReader& header, const std::uint8_t* bytes,
                        std::size_t count) {
  std::size_t start = header.length();
  const std::uint64_t samples = PnmSampleCount(header);
  const std::size_t rasterSize = count - start;
  if (IsPlainText(header.kind())) {
    return CountPlainSamples(bytes + start, rasterSize, samples) < samples ? 0 : start;
  }
  const std::uint64_t width = SampleWidth(header.maxval());
  if (samples > rasterSize / width) return 0;
  if (bytes[start - 1] == '\r' && bytes[start] == '\n' && rasterSize == samples * width + 1) {
    ++start;
  }
  return start;
}

// A binary pixmap of maxval 255, copied row by row into the sink.
bool CopyDirect(const PnmHeaderReader& header, const std::uint8_t* raster, RowSink& sink) {
  if (!sink.Begin(header.width(), header.height())) return false;
  const std::size_t width = std::size_t(header.width());
  const std::size_t rowBytes = 3 * width;
  for (std::int64_t row = 0; row < header.height(); ++row, raster += rowBytes) {
    SwapRedAndBlue(raster, sink.Row(row), width);
  }
  return true;
}

}  // namespace

bool IsPnmData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 2 &&
         PnmKindOf(static_cast<char>(bytes[0]), static_cast<char>(bytes[1])) != PnmKind::kUnknown;
}

std::optional<PnmRaster> ReadPnmBytes(std::vector<std::uint8_t> bytes) {
  PnmHeaderReader header;
  header.TakeAll(bytes.data(), bytes.size());
  if (header.status() != PnmHeaderReader::Status::kComplete) return std::nullopt;
  const std::size_t start = RasterStart(header, bytes.data(), bytes.size());
  if (start == 0) return std::nullopt;
  PnmRaster result;
  result.kind[0] = header.kindLetter();
  result.kind[1] = header.kindDigit();
  result.width = header.width();
  result.height = header.height();
  result.maxval = header.maxval();
  // The raster is what follows the header; the file's bytes are reused for it.
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  result.raster = std::move(bytes);
  return result;
}

int PnmSampleBits(std::int32_t maxval) {
  if (maxval <= 255) return 0;
  int bits = 0;
  while (bits < 31 && (maxval >> bits) != 0) ++bits;
  return bits;
}

ImagePtr PnmToImage(PnmRaster raster) {
  ImageSink sink;
  if (!FillRows(raster, sink)) return nullptr;
  return sink.Take();
}

DecodeResult DecodePnm(ByteSource& source, RowSink& sink) {
  DecodeResult result;
  result.message = kCannotOpenMessage;
  PnmHeaderReader header;
  header.TakeAll(source.data(), source.size());
  if (header.status() != PnmHeaderReader::Status::kComplete) return result;
  if (header.kind() == PnmKind::kP6 && header.maxval() == 255) {
    const std::size_t start = RasterStart(header, source.data(), source.size());
    if (start == 0) return result;
    result.ok = CopyDirect(header, source.data() + start, sink);
  } else {
    std::optional<PnmRaster> raster;
    try {
      raster = ReadPnmBytes(source.Take());
    } catch (const std::bad_alloc&) {
      return result;
    }
    if (!raster) return result;
    result.losses.reducedFromBits = PnmSampleBits(raster->maxval);
    result.ok = FillRows(*raster, sink);
  }
  if (result.ok) {
    result.message = nullptr;
  } else {
    result.message = kOutOfMemoryMessage;
    result.outOfMemory = true;
    result.losses = ImageLosses{};
  }
  return result;
}

namespace {

constexpr std::int64_t kFieldLimits[3] = {INT32_MAX, INT32_MAX, 65535};

bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool EndsComment(std::uint8_t c) { return c == '\n' || c == '\r'; }

}  // namespace

PnmHeaderReader::Status PnmHeaderReader::Take(std::uint8_t byte) {
  if (status_ != Status::kReading) return status_;
  ++length_;
  lastByte_ = byte;
  switch (place_) {
    case Place::kKindLetter:
      kindLetter_ = static_cast<char>(byte);
      place_ = Place::kKindDigit;
      return status_;
    case Place::kKindDigit:
      kindDigit_ = static_cast<char>(byte);
      kind_ = PnmKindOf(kindLetter_, kindDigit_);
      if (kind_ == PnmKind::kUnknown) return Invalid();
      place_ = Place::kSeparator;
      return status_;
    case Place::kSeparator: return InSeparator(byte);
    case Place::kSeparatorComment:
      if (EndsComment(byte)) place_ = Place::kSeparator;
      return status_;
    case Place::kNumber: return InNumber(byte);
    case Place::kEndComment:
      if (EndsComment(byte)) status_ = Status::kComplete;
      return status_;
  }
  return Invalid();
}

PnmHeaderReader::Status PnmHeaderReader::InSeparator(std::uint8_t byte) {
  if (IsSpace(byte)) {
    separated_ = true;
  } else if (byte == '#') {
    separated_ = true;
    place_ = Place::kSeparatorComment;
  } else if (IsDigit(byte) && separated_) {
    number_ = byte - '0';
    place_ = Place::kNumber;
  } else {
    return Invalid();
  }
  return status_;
}

PnmHeaderReader::Status PnmHeaderReader::InNumber(std::uint8_t byte) {
  if (IsDigit(byte)) {
    number_ = number_ * 10 + (byte - '0');
    if (number_ > kFieldLimits[field_]) return Invalid();
    return status_;
  }
  if (number_ == 0) return Invalid();
  fields_[field_] = static_cast<std::int32_t>(number_);
  if (field_ < 2) {
    ++field_;
    separated_ = false;
    place_ = Place::kSeparator;
    return InSeparator(byte);
  }
  // The one byte after maxval: white space, or a comment that runs to its line's end.
  if (byte == '#') {
    place_ = Place::kEndComment;
    return status_;
  }
  if (!IsSpace(byte)) return Invalid();
  return status_ = Status::kComplete;
}

std::size_t PnmHeaderReader::TakeAll(const std::uint8_t* bytes, std::size_t count) {
  std::size_t taken = 0;
  while (taken < count && status_ == Status::kReading) Take(bytes[taken++]);
  return taken;
}

std::uint64_t PnmSampleCount(const PnmHeaderReader& header) {
  return static_cast<std::uint64_t>(header.width()) * static_cast<std::uint64_t>(header.height()) *
         (IsColour(header.kind()) ? 3u : 1u);
}

std::uint64_t CountPlainSamples(const std::uint8_t* bytes, std::size_t size, std::uint64_t enough) {
  std::uint64_t count = 0;
  bool inNumber = false;
  for (std::size_t i = 0; i < size && count < enough; ++i) {
    const bool digit = IsDigit(bytes[i]);
    if (digit && !inNumber) ++count;
    inNumber = digit;
  }
  return count;
}

SampleReader::SampleReader(const std::vector<std::uint8_t>& raster, bool plainText,
                           std::int32_t maxval)
    : raster_(raster),
      plainText_(plainText),
      maxval_(maxval > 0 ? static_cast<std::uint32_t>(maxval) : 255u) {}

std::uint8_t SampleReader::Next() {
  std::uint32_t value = plainText_ ? NextNumber() : NextBinary();
  if (value > maxval_) value = maxval_;
  return static_cast<std::uint8_t>((value * 255u + maxval_ / 2) / maxval_);
}

std::uint32_t SampleReader::NextBinary() {
  if (SampleWidth(static_cast<std::int32_t>(maxval_)) == 1) {
    return position_ < raster_.size() ? raster_[position_++] : 0;
  }
  if (position_ + 1 >= raster_.size()) {
    position_ = raster_.size();
    return 0;
  }
  const std::uint32_t value = (raster_[position_] << 8) | raster_[position_ + 1];
  position_ += 2;
  return value;
}

// Skips to the next run of digits and reads it; a value beyond every maxval stops growing.
std::uint32_t SampleReader::NextNumber() {
  while (position_ < raster_.size() && !IsDigit(raster_[position_])) ++position_;
  std::uint32_t value = 0;
  while (position_ < raster_.size() && IsDigit(raster_[position_])) {
    value = value * 10 + (raster_[position_++] - '0');
    if (value > 65535) value = 65536;
  }
  return value;
}

BinarySamples::BinarySamples(const std::vector<std::uint8_t>& raster, std::int32_t maxval)
    : raster_(raster) {
  const std::uint32_t top = maxval > 0 ? static_cast<std::uint32_t>(maxval) : 255u;
  wide_ = SampleWidth(static_cast<std::int32_t>(top)) == 2;
  identity_ = top == 255;
  available_ = wide_ ? raster.size() / 2 : raster.size();
  level_.resize(wide_ ? 65536 : 256);
  for (std::uint32_t value = 0; value < level_.size(); ++value) {
    const std::uint32_t v = std::min(value, top);
    level_[value] = static_cast<std::uint8_t>((v * 255u + top / 2) / top);
  }
}

void BinarySamples::Convert(std::uint64_t first, std::size_t count, std::uint8_t* out) const {
  std::size_t whole = 0;
  if (first < available_) {
    whole = static_cast<std::size_t>(std::min<std::uint64_t>(count, available_ - first));
  }
  // Pointers into the raster are formed only where it holds the samples.
  if (whole > 0) {
    const std::uint8_t* level = level_.data();
    if (wide_) {
      const std::uint8_t* in = raster_.data() + first * 2;
      for (std::size_t i = 0; i < whole; ++i) out[i] = level[(in[2 * i] << 8) | in[2 * i + 1]];
    } else if (identity_) {
      std::memcpy(out, raster_.data() + first, whole);
    } else {
      const std::uint8_t* in = raster_.data() + first;
      for (std::size_t i = 0; i < whole; ++i) out[i] = level[in[i]];
    }
  }
  std::memset(out + whole, level_[0], count - whole);
}

}  // namespace pixmuta::image
