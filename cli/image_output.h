#pragma once
// Where a filter's result goes: an OUTPUT file, or standard output for "-", and the formats
// pixmuta-cli writes, named by --format or by an output's extension.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/failure_text.h"
#include "image/image_codecs.h"

namespace pixmuta::cli {

using ImageFormat = image::WriteFormat;

// "bmp", "ppm", "pgm", "png", "jpg" or "jpeg"; none for any other text.
std::optional<ImageFormat> FormatFromName(const std::string& name);
// The format an extension names, in either case (".PNG" too); none for any other.
std::optional<ImageFormat> FormatFromExtension(const std::filesystem::path& path);
// ".bmp", ".ppm", ".pgm", ".png" or ".jpg".
const char* FormatExtension(ImageFormat format);

// The format for OUTPUT (UTF-8): standard output takes the requested format, BMP when none
// is; a file takes the format of its extension, and a requested format must agree with it.
// none, with the problem reported on err, for an extension that names no format or a
// format that is only read.
std::optional<ImageFormat> OutputFormat(const std::string& output,
                                        const std::optional<ImageFormat>& requested,
                                        std::ostream& err);

// Whether --quality (none when not given) fits an output in the format: it belongs with
// JPEG alone. false, with a usage error reported on err, when it does not.
bool QualityFitsFormat(const std::optional<int>& quality, ImageFormat format, std::ostream& err);

// The quality a JPEG output is written at: --quality, else image::kDefaultJpegQuality.
int JpegQuality(const std::optional<int>& quality);

// Standard output for "-"; otherwise the file, replaced in one step so that a failure
// leaves an old file as it was. false on any failure, with why set to the system's error
// when it told one.
bool WriteOutputBytes(const std::string& output, const std::vector<std::uint8_t>& bytes,
                      std::error_code& why);

// The system's save-failed message and why, for an output that could not be written: what
// the output's place tells (OutputProblem), else the error of the write.
FailureText SaveFailure(const std::string& output, const std::error_code& why);

}  // namespace pixmuta::cli
