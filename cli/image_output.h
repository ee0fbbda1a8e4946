#pragma once
// Where a filter's result goes: an OUTPUT file, or standard output for "-".

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/failure_text.h"
#include "cli/image_format.h"

namespace pixmuta::cli {

// The format for OUTPUT (UTF-8): standard output takes the requested format, BMP when none
// is; a file takes the format of its extension, and a requested format must agree with it.
// none, with the problem reported on err, for an extension that names no format.
std::optional<ImageFormat> OutputFormat(const std::string& output,
                                        const std::optional<ImageFormat>& requested,
                                        std::ostream& err);

// Standard output for "-"; otherwise the file, replaced in one step so that a failure
// leaves an old file as it was. false on any failure.
bool WriteOutputBytes(const std::string& output, const std::vector<std::uint8_t>& bytes);

// The system's save-failed message and why, for an output that could not be written.
FailureText SaveFailure(const std::string& output);

}  // namespace pixmuta::cli
