/*
 * Takes one image off standard input in two stages: the first byte or two pick a format, then that
 * format's extent finder guides FollowStream through the rest. TellFormat names the total it needs
 * and the loop in ReadImage fetches it, so no more is asked for than the decision takes. Both
 * stages share one vector, and the bytes that told the format are still at its front when the
 * finder starts. Refusals are built by Refused, which pairs a system message with a reason.
 */
#include "cli/standard_input.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "cli/standard_streams.h"
#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/stream_extent.h"

namespace pixmuta::cli {
namespace {

// kBmp merely fills the field; the format means nothing when ok is false.
StreamRead Refused(const char* message, std::string reason) {
  return StreamRead{false, StreamFormat::kBmp, message, std::move(reason)};
}

constexpr char kUnknownFormat[] =
    "it is not an image of a known format (BMP, PPM, PGM, PNG or JPEG)";
constexpr char kReadError[] = "standard input cannot be read";

// Why a stream of the format was refused.
std::string ProblemText(image::StreamProblem problem, StreamFormat format) {
  // Neither switch has a default, so a compiler that warns of unhandled enumerators points here
  // when one is added.
  switch (problem) {
    case image::StreamProblem::kNotThisFormat: return kUnknownFormat;
    case image::StreamProblem::kDamaged:
      switch (format) {
        case StreamFormat::kBmp: return "the BMP is damaged or of a kind that is not read";
        case StreamFormat::kPnm: return "the PPM or PGM is damaged or of a kind that is not read";
        case StreamFormat::kPng: return "the PNG is damaged";
        case StreamFormat::kJpeg: return "the JPEG is damaged";
      }
      return "";
    case image::StreamProblem::kTooLarge:
      return "the image is larger than the limit of " + std::to_string(image::kMaxImageBytes) +
             " bytes";
    case image::StreamProblem::kReadError: return kReadError;
    case image::StreamProblem::kNone: return "";
  }
  return "";
}

enum class FirstBytes { kTooFew, kImage, kNoImage };

// The format the first bytes announce: kTooFew (with wanted set) while more are needed to
// tell, kNoImage when they are no image's of a known format.
FirstBytes TellFormat(const std::vector<std::uint8_t>& bytes, StreamFormat& format,
                      std::size_t& wanted) {
  // wanted is a total, not an increment, which is how ReadUpTo takes it.
  if (bytes.empty()) {
    wanted = 1;
    return FirstBytes::kTooFew;
  }
  switch (bytes[0]) {
    case 'P': format = StreamFormat::kPnm; return FirstBytes::kImage;
    case 0x89: format = StreamFormat::kPng; return FirstBytes::kImage;
    case 0xFF: format = StreamFormat::kJpeg; return FirstBytes::kImage;
    // Only 'B' needs a second byte: "BM" takes two rounds, with wanted 1 and then 2, and "BX" is
    // refused after two bytes. For the other formats the first byte alone picks the finder, so
    // kImage does not yet mean that the signature is complete.
    case 'B':
      if (bytes.size() < 2) {
        wanted = 2;
        return FirstBytes::kTooFew;
      }
      format = StreamFormat::kBmp;
      return bytes[1] == 'M' ? FirstBytes::kImage : FirstBytes::kNoImage;
    default: return FirstBytes::kNoImage;
  }
}

std::unique_ptr<image::StreamExtentFinder> FinderFor(StreamFormat format) {
  switch (format) {
    case StreamFormat::kBmp: return image::NewBmpExtentFinder();
    case StreamFormat::kPnm: return image::NewPnmExtentFinder();
    case StreamFormat::kPng: return image::NewPngExtentFinder();
    case StreamFormat::kJpeg: return image::NewJpegExtentFinder();
  }
  return nullptr;
}

StreamRead ReadImage(std::vector<std::uint8_t>& bytes) {
  // Must come first, as the format is told from bytes[0] and anything left by the caller would be
  // taken for input.
  bytes.clear();
  // Reading from a terminal would leave the program waiting for the keyboard.
  if (StandardInputIsTerminal()) {
    return Refused(image::kCannotOpenMessage,
                   "it is a terminal, which cannot give an image: give an INPUT file name "
                   "instead of '-', or send an image to standard input from a file or a pipe");
  }
  StandardInputReader input;
  StreamFormat format = StreamFormat::kBmp;
  std::size_t wanted = 0;
  FirstBytes told;
  while ((told = TellFormat(bytes, format, wanted)) == FirstBytes::kTooFew) {
    if (!input.ReadUpTo(bytes, wanted)) return Refused(image::kCannotOpenMessage, kReadError);
    // ReadUpTo returns true at the end of input as well, so a short stream shows only in the size:
    // an empty one gets its own reason, a lone 'B' counts as an unknown format.
    if (bytes.empty())
      return Refused(image::kCannotOpenMessage, "there is nothing on standard input");
    if (bytes.size() < wanted) return Refused(image::kCannotOpenMessage, kUnknownFormat);
  }
  if (told == FirstBytes::kNoImage) return Refused(image::kCannotOpenMessage, kUnknownFormat);

  std::unique_ptr<image::StreamExtentFinder> finder = FinderFor(format);
  // The callback uses the same reader, so reading goes on where the format test stopped; total
  // includes the bytes already held.
  const image::FollowedStream followed = image::FollowStream(
      *finder, bytes, [&input](std::vector<std::uint8_t>& b, std::size_t total) {
        return input.ReadUpTo(b, total);
      });
  if (!followed.ok) return Refused(followed.message, ProblemText(followed.problem, format));
  StreamRead read{true, format};
  read.endedEarly = followed.endedEarly;
  return read;
}

}  // namespace

StreamRead ReadImageFromStandardInput(std::vector<std::uint8_t>& bytes) {
  try {
    return ReadImage(bytes);
  } catch (const std::bad_alloc&) {
    // Assigning a new vector gives the memory back, while clear() would keep the capacity.
    bytes = std::vector<std::uint8_t>();
    return Refused(image::kOutOfMemoryMessage, "");
  }
}

}  // namespace pixmuta::cli
