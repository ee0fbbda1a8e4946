// JPEG files written as rows come, through libjpeg-turbo with the settings of EncodeJpeg
// (baseline, 4:2:0, the integer DCT), its output handed to a sink a piece at a time.

#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h wants FILE and size_t declared first
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "image/image_codecs.h"
#include "image/jpeg_stream.h"

namespace pixmuta::image {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

struct Errors {
  jpeg_error_mgr library;  // first, so that libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info) {
  auto* errors = reinterpret_cast<Errors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// libjpeg's destination: a piece of memory that goes to the sink whenever it is full.
struct Destination {
  jpeg_destination_mgr library;  // first, as for the errors
  ByteSink* sink = nullptr;
  std::uint8_t* piece = nullptr;
};

void StartPieces(j_compress_ptr info) {
  auto* d = reinterpret_cast<Destination*>(info->dest);
  d->library.next_output_byte = d->piece;
  d->library.free_in_buffer = kPieceBytes;
}

boolean PutPiece(j_compress_ptr info) {
  auto* d = reinterpret_cast<Destination*>(info->dest);
  d->sink->Put(d->piece, kPieceBytes);
  StartPieces(info);
  return TRUE;
}

void PutLastPiece(j_compress_ptr info) {
  auto* d = reinterpret_cast<Destination*>(info->dest);
  d->sink->Put(d->piece, kPieceBytes - d->library.free_in_buffer);
}

class JpegRowWriter final : public RowWriter {
 public:
  JpegRowWriter(int width, int height, int quality, ByteSink& sink)
      : width_(width), height_(height), quality_(quality), piece_(kPieceBytes) {
    destination_.sink = &sink;
    destination_.piece = piece_.data();
    destination_.library.init_destination = StartPieces;
    destination_.library.empty_output_buffer = PutPiece;
    destination_.library.term_destination = PutLastPiece;
    info_.err = jpeg_std_error(&errors_.library);
    errors_.library.error_exit = Fail;
    errors_.library.output_message = IgnoreMessage;
  }
  ~JpegRowWriter() override {
    if (created_) jpeg_destroy_compress(&info_);
  }
  JpegRowWriter(const JpegRowWriter&) = delete;
  JpegRowWriter& operator=(const JpegRowWriter&) = delete;

  bool WriteRow(const std::uint8_t* row, std::string& problem) override {
    if (!failed_ && !created_) failed_ = !Start();
    if (!failed_) failed_ = !Row(row);
    return Told(problem);
  }

  bool Finish(std::string& problem) override {
    if (!failed_) failed_ = !End();
    return Told(problem);
  }

 private:
  // Each step that may jump out in a frame of its own.
  bool Start() {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_compress(&info_);
    created_ = true;
    info_.dest = &destination_.library;
    info_.image_width = static_cast<JDIMENSION>(width_);
    info_.image_height = static_cast<JDIMENSION>(height_);
    info_.input_components = 3;
    info_.in_color_space = JCS_EXT_BGR;  // the rows' own byte order
    jpeg_set_defaults(&info_);
    jpeg_set_quality(&info_, quality_, TRUE);
    info_.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info_, TRUE);
    return true;
  }

  bool Row(const std::uint8_t* row) {
    if (setjmp(errors_.jump)) return false;
    // libjpeg reads the row and never writes it.
    JSAMPROW sample = const_cast<JSAMPLE*>(row);
    jpeg_write_scanlines(&info_, &sample, 1);
    return true;
  }

  bool End() {
    if (setjmp(errors_.jump)) return false;
    jpeg_finish_compress(&info_);
    return true;
  }

  bool Told(std::string& problem) {
    if (!failed_) {
      problem.clear();
      return true;
    }
    problem = std::string("the JPEG cannot be made: ") + errors_.message;
    return false;
  }

  int width_;
  int height_;
  int quality_;
  std::vector<std::uint8_t> piece_;
  Destination destination_{};
  Errors errors_{};
  jpeg_compress_struct info_{};
  bool created_ = false;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> NewJpegRowWriter(int width, int height, int quality, ByteSink& sink) {
  if (quality < kMinJpegQuality || quality > kMaxJpegQuality) return nullptr;
  try {
    return std::make_unique<JpegRowWriter>(width, height, quality, sink);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace pixmuta::image
