#include "cli/stream_image.h"

#include <atomic>
#include <memory>
#include <optional>

#include "cli/batch_memory.h"
#include "cli/cli_text.h"
#include "cli/filter_image.h"
#include "cli/image_input.h"
#include "cli/text_encoding.h"
#include "filter/run_failures.h"
#include "filter/stream_run.h"
#include "image/bmp_stream.h"
#include "image/claimed_size.h"
#include "image/jpeg_stream.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "image/png_stream.h"
#include "image/pnm_stream.h"
#include "image/replace_file.h"

namespace pixmuta::cli {
namespace {

// The reader of a file the Open sequence would read as its streamed format; none for any
// other file, which the whole road opens (or refuses) as ever.
std::unique_ptr<image::RowReader> OpenRows(const std::string& input) {
  const std::filesystem::path path = PathArgument(input);
  // A PNG is known by its first bytes whatever its name, as the whole road knows it.
  if (auto png = image::OpenPngRows(path)) return png;
  if (auto jpeg = image::OpenJpegRows(path)) return jpeg;
  if (image::HasPnmName(path)) return image::OpenPnmRows(path);
  if (image::HasBmpName(path)) return image::OpenBmpRows(path);
  return nullptr;
}

std::unique_ptr<image::RowWriter> NewWriter(ImageFormat format, const image::RowReader& reader,
                                            int jpegQuality, image::ByteSink& sink) {
  const int width = reader.Width();
  const int height = reader.Height();
  switch (format) {
    case ImageFormat::kPpm: return image::NewPnmRowWriter(width, height, false, sink);
    case ImageFormat::kPgm: return image::NewPnmRowWriter(width, height, true, sink);
    case ImageFormat::kBmp: return image::NewBmpRowWriter(width, height, reader.Frame(), sink);
    case ImageFormat::kPng: return image::NewPngRowWriter(width, height, sink);
    case ImageFormat::kJpeg: return image::NewJpegRowWriter(width, height, jpegQuality, sink);
    default: return nullptr;
  }
}

bool FormatStreams(ImageFormat format) {
  return format == ImageFormat::kPpm || format == ImageFormat::kPgm ||
         format == ImageFormat::kBmp || format == ImageFormat::kPng || format == ImageFormat::kJpeg;
}

// The pieces a reader reads and the buffer of the file written, at most.
constexpr std::uint64_t kStreamBuffers = 3u << 20;

}  // namespace

std::optional<filter::RowReach> RequestRowReach(const ImageRequest& request,
                                                const filter::FilterCodes& codes,
                                                vm::Machine& machine) {
  if (request.selection) return std::nullopt;
  return filter::StreamableReach(codes, machine);
}

std::optional<std::uint64_t> StreamedMemoryNeed(const std::string& input, ImageFormat format,
                                                const filter::RowReach& reach, int threads) {
  if (input == kStandardStream || !FormatStreams(format)) return std::nullopt;
  // A PNG's header tells its size without its rows being decoded; its file is held.
  const std::optional<image::ClaimedImage> claim = image::ReadClaimedImage(PathArgument(input));
  if (claim && claim->format == image::ClaimedImage::Format::kPng) {
    if (claim->interlaced || claim->width > INT32_MAX || claim->height > INT32_MAX) {
      return std::nullopt;
    }
    const std::uint64_t band = filter::StreamedBandBytes(
        3 * claim->width, static_cast<int>(claim->height), reach, threads);
    return band + claim->fileBytes + kStreamBuffers + kJobOverheadBytes;
  }
  // A JPEG's decoder may hold its coefficients, which the whole road's need counts.
  if (claim && claim->format == image::ClaimedImage::Format::kJpeg) return std::nullopt;
  const std::unique_ptr<image::RowReader> reader = OpenRows(input);
  if (!reader) return std::nullopt;
  const std::uint64_t band = filter::StreamedBandBytes(3 * std::uint64_t(reader->Width()),
                                                       reader->Height(), reach, threads);
  return band + kStreamBuffers + kJobOverheadBytes;
}

StreamedFile FilterFileStreamed(const std::string& input, const std::string& output,
                                const ImageRequest& request, const filter::FilterCodes& codes,
                                vm::Machine& machine, filter::RunObserver& windows,
                                ImageFormat format, int threads, std::string& lossNote,
                                std::string& note, int bandRows) {
  StreamedFile file;
  if (input == kStandardStream || output == kStandardStream || !FormatStreams(format)) {
    return file;
  }
  const std::optional<filter::RowReach> reach = RequestRowReach(request, codes, machine);
  if (!reach) return file;
  std::unique_ptr<image::RowReader> reader = OpenRows(input);
  if (!reader) return file;
  image::FileReplacement replacement;
  std::error_code why;
  if (!replacement.Begin(PathArgument(output), why)) return file;
  std::unique_ptr<image::RowWriter> writer =
      NewWriter(format, *reader, JpegQuality(request.quality), replacement);
  if (!writer) return file;

  file.streamed = true;
  lossNote.clear();
  note.clear();
  filter::RunFailures failures;
  failures.Reset(reader->Height());
  const std::atomic<bool> running{true};
  const filter::StreamedRun run = filter::RunFilterStreamed(
      codes, *reach, machine, windows, threads, *reader, *writer, running, &failures, bandRows);
  file.mostRowsHeld = run.mostRowsHeld;
  if (run.readFailed) {
    // The file changed under the reader: told as the whole road tells what it finds now.
    InputImage opened = OpenInputImage(input);
    file.failure = opened.image ? FailureText{ShiftJisToUtf8Lenient(image::kCannotOpenMessage)}
                                : std::move(opened.failure);
    return file;
  }
  if (!request.quiet) lossNote = LossNote(reader->Losses());
  // In the order FilterToBytes and WriteOutputBytes find them: failed pixels under
  // --strict, a format that cannot hold the result, then the file.
  const filter::RunFailure failed = failures.Total();
  if (failed.pixels > 0) {
    note = FailedPixelsText(failed);
    if (request.strict) {
      file.failure = {note + "; nothing was written (--strict)"};
      return file;
    }
  }
  if (run.writeFailed && !run.problem.empty()) {
    file.failure = {run.problem, true};
    return file;
  }
  file.filtered = true;
  if (!replacement.Commit(why)) {
    file.failure = SaveFailure(output, why);
    return file;
  }
  file.written = true;
  return file;
}

}  // namespace pixmuta::cli
