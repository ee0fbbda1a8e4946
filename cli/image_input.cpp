#include "cli/image_input.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "cli/cli_text.h"
#include "cli/file_problem.h"
#include "cli/standard_input.h"
#include "cli/text_encoding.h"
#include "image/image_codecs.h"
#include "image/messages.h"
#include "image/open_image.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// One of the system's messages, or pixmuta-cli's own words.
InputImage Failure(const std::string& message) { return InputImage{nullptr, {message}}; }
InputImage OwnFailure(const std::string& problem) { return InputImage{nullptr, {problem}}; }

// One of the system's messages, followed by why where it is known.
InputImage FailureWithReason(const char* message, const std::string& why) {
  std::string text = ShiftJisToUtf8Lenient(message);
  if (!why.empty()) text += ": " + why;
  return Failure(text);
}

bool IsCannotOpen(const char* message) { return std::string(message) == image::kCannotOpenMessage; }

// Why a message other than cannot-open was given, where the message alone does not say.
std::string ReasonOf(const char* message) {
  if (std::string(message) == image::kCompressedMessage) {
    return "the BMP's pixels are stored compressed (RLE or another method), which is not read";
  }
  return "";
}

// The Open sequence's result; its cannot-open message is followed by why, where the file
// tells (why() is asked only then).
template <class Why>
InputImage FromOpened(image::OpenedImage opened, Why why) {
  if (opened.image) return InputImage{std::move(opened.image), {}, opened.losses};
  const char* message = opened.message != nullptr ? opened.message : image::kCannotOpenMessage;
  // A format the Windows Imaging Component knew is told as a PNG or JPEG is.
  if (IsCannotOpen(message) && !opened.problem.empty()) return OwnFailure(opened.problem);
  return FailureWithReason(message, IsCannotOpen(message) ? why() : ReasonOf(message));
}

InputImage FromDecoded(image::DecodedImage decoded) {
  if (decoded.image) return InputImage{std::move(decoded.image), {}, decoded.losses};
  if (decoded.outOfMemory) return Failure(ShiftJisToUtf8Lenient(image::kOutOfMemoryMessage));
  return OwnFailure(decoded.problem);
}

InputImage OpenStandardInput() {
  std::vector<std::uint8_t> bytes;
  const StreamRead read = ReadImageFromStandardInput(bytes);
  if (!read.ok) return FailureWithReason(read.message, read.reason);
  image::BufferSource source(std::move(bytes));
  if (read.format == StreamFormat::kPng || read.format == StreamFormat::kJpeg) {
    const auto format =
        read.format == StreamFormat::kPng ? image::ReadFormat::kPng : image::ReadFormat::kJpeg;
    return FromDecoded(image::DecodeImage(format, source));
  }
  // The first bytes told the format: the Open sequence's step for it checks them in full.
  const bool bmp = read.format == StreamFormat::kBmp;
  const std::string head = FormatProblemOf(source.data(), source.size());
  return FromOpened(
      image::OpenImageAs(bmp ? image::ReadFormat::kBmp : image::ReadFormat::kPnm, source),
      [&read, &head]() -> std::string { return read.endedEarly ? "the image ends early" : head; });
}

}  // namespace

InputImage OpenInputImage(const std::string& argument) {
  if (argument == kStandardStream) return OpenStandardInput();
  const fs::path path = PathArgument(argument);
  std::vector<std::uint8_t> bytes;
  const image::FileRead read = image::ReadImageFile(path, bytes);
  const auto why = [&argument] { return InputProblem(argument); };
  if (read != image::FileRead::kRead) return FromOpened(image::OpenImageFile(path), why);
  image::BufferSource source(std::move(bytes));
  // A PNG or a JPEG is known by its first bytes whatever its name; anything else is opened
  // by the rules of its name.
  const std::optional<image::ReadFormat> format = image::ReadFormatOf(source.data(), source.size());
  if (format == image::ReadFormat::kPng || format == image::ReadFormat::kJpeg) {
    return FromDecoded(image::DecodeImage(*format, source));
  }
  InputImage opened = FromOpened(image::OpenImageBytes(path, source), why);
  if (opened.image && source.size() > 0) opened.room = source.Take();
  return opened;
}

}  // namespace pixmuta::cli
