#pragma once
// Why a file named on the command line could not be read or written, in pixmuta-cli's own
// words (UTF-8), as far as the file system tells: added after the system's message.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace pixmuta::cli {

// Why an input the readers refused did not open: no such file, a folder, permission
// denied, empty, not an image of a known format, or damaged in the format its first bytes
// name. Empty when none of these is so.
std::string InputProblem(const std::string& argument);

// What the first bytes of a file that the readers refused say it is: empty, not an image
// of a known format, or damaged in the format they name.
std::string FormatProblem(const std::filesystem::path& path);
// The same, told by the file's first bytes (count of them at head).
std::string FormatProblemOf(const std::uint8_t* head, std::size_t count);

// Why an output could not be written: its folder is missing, it is a folder, permission
// denied. Empty when none of these is so.
std::string OutputProblem(const std::string& argument);

// Why the folder --output-dir names could not be made, made being the error of making it:
// it exists and is not a folder, or the system's reason.
std::string OutputFolderProblem(const std::filesystem::path& folder, const std::error_code& made);

// The name a message gives a file argument: "standard input" or "standard output" for "-".
std::string FileNameInMessage(const std::string& argument, bool output);

}  // namespace pixmuta::cli
