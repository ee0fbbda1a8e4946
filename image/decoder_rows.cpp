// PNG and JPEG files read a row at a time: the whole-file decoder (DecodePng, DecodeJpeg)
// runs on a thread of its own into a sink that hands each row on once the decoder has gone
// past it, a few rows held at a time. The file's bytes are held (libpng and libjpeg read them
// from memory); the image is not.

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "image/claimed_size.h"
#include "image/exif_orientation.h"
#include "image/file_handle.h"
#include "image/image_codecs.h"
#include "image/jpeg_codec.h"
#include "image/open_image.h"
#include "image/png_codec.h"
#include "image/png_stream.h"

namespace pixmuta::image {
namespace {

constexpr int kRowsHeld = 16;
// The interlace method's byte: after the signature (8), IHDR's length and type (8) and its
// width, height, depth, colour type, compression and filter (12).
constexpr std::size_t kInterlaceByte = 28;

class DecoderRows final : public RowReader, private RowSink {
 public:
  DecoderRows(ReadFormat format, std::vector<std::uint8_t> bytes)
      : format_(format), source_(std::move(bytes)) {}

  ~DecoderRows() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      abandoned_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  DecoderRows(const DecoderRows&) = delete;
  DecoderRows& operator=(const DecoderRows&) = delete;

  // Starts the decoder and waits until it has begun the image; false when it failed first.
  bool Start() {
    try {
      thread_ = std::thread([this] {
        DecodeResult result = DecodeImage(format_, source_, *this);
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(result);
        done_ = true;
        changed_.notify_all();
      });
    } catch (const std::system_error&) {
      return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return begun_ || done_; });
    return begun_;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  ImageLosses Losses() const override { return result_.losses; }

  bool ReadRow(std::uint8_t* row) override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return complete_ > next_ || done_; });
    if (complete_ <= next_ && !(done_ && result_.ok && asked_ > next_)) return false;
    std::memcpy(row, Slot(next_), rowBytes_);
    ++next_;
    changed_.notify_all();
    return true;
  }

  bool Finished() override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_; });
    return result_.ok;
  }

 private:
  std::uint8_t* Slot(std::int64_t y) {
    return rows_.data() + std::size_t(y % kRowsHeld) * rowBytes_;
  }

  bool Begin(std::int64_t width, std::int64_t height) override {
    if (!FitsImage24(width, height)) return false;
    try {
      rows_.resize(3 * std::size_t(width) * kRowsHeld);
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    rowBytes_ = 3 * std::size_t(width);
    begun_ = true;
    changed_.notify_all();
    return true;
  }

  // Asking for row y, the decoder has finished the rows before it.
  std::uint8_t* Row(std::int64_t y) override {
    std::unique_lock<std::mutex> lock(mutex_);
    complete_ = y;
    asked_ = y + 1;
    changed_.notify_all();
    changed_.wait(lock, [&] { return abandoned_ || y - next_ < kRowsHeld; });
    if (abandoned_) {
      scratch_.resize(rowBytes_);
      return scratch_.data();
    }
    return Slot(y);
  }

  // A decoder that makes its image whole (a JPEG its orientation turns) is not streamed.
  void Adopt(ImagePtr) override {}

  ReadFormat format_;
  BufferSource source_;
  std::vector<std::uint8_t> rows_;
  std::vector<std::uint8_t> scratch_;
  std::size_t rowBytes_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::int64_t complete_ = 0;  // rows 0 .. complete_ - 1 are whole
  std::int64_t asked_ = 0;     // rows the decoder has asked for
  std::int64_t next_ = 0;      // the next row handed on
  bool begun_ = false;
  bool done_ = false;
  bool abandoned_ = false;
  DecodeResult result_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

// The decoder run over the bytes, once it has begun the image; nullptr when it failed or
// made its image whole first.
std::unique_ptr<RowReader> RowsOfDecoder(ReadFormat format, std::vector<std::uint8_t> bytes) {
  std::unique_ptr<DecoderRows> reader;
  try {
    reader = std::make_unique<DecoderRows>(format, std::move(bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!reader->Start()) return nullptr;
  return reader;
}

// The first bytes of the file; fewer when it is shorter.
std::vector<std::uint8_t> Head(const std::filesystem::path& path, std::size_t count) {
  std::vector<std::uint8_t> head(count);
  FileHandle file = OpenForReading(path);
  head.resize(file ? ReadBytes(file.get(), head.data(), count) : 0);
  return head;
}

}  // namespace

std::unique_ptr<RowReader> OpenPngRows(const std::filesystem::path& path) {
#ifndef PIXMUTA_HAVE_PNG
  // The Windows Imaging Component hands over a whole image.
  (void)path;
  return nullptr;
#else
  // Its first bytes tell a PNG, and whether it is interlaced, before the file is read.
  const std::vector<std::uint8_t> head = Head(path, kInterlaceByte + 1);
  if (head.size() <= kInterlaceByte || !IsPngData(head.data(), head.size()) ||
      head[kInterlaceByte] != 0) {
    return nullptr;  // an interlaced image comes whole, pass after pass
  }
  std::vector<std::uint8_t> bytes;
  if (ReadImageFile(path, bytes) != FileRead::kRead) return nullptr;
  return RowsOfDecoder(ReadFormat::kPng, std::move(bytes));
#endif
}

std::unique_ptr<RowReader> OpenJpegRows(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> head = Head(path, 4);
  if (!IsJpegData(head.data(), head.size())) return nullptr;
  // A progressive file keeps every coefficient until its last scan: whole, it holds no more.
  const std::optional<ClaimedImage> claim = ReadClaimedImage(path);
  if (!claim || claim->wholeCoefficients) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (ReadImageFile(path, bytes) != FileRead::kRead) return nullptr;
  // One its orientation turns is decoded whole and then turned.
  if (ExifOrientation(bytes.data(), bytes.size()) != 1) return nullptr;
  return RowsOfDecoder(ReadFormat::kJpeg, std::move(bytes));
}

}  // namespace pixmuta::image
