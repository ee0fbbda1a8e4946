#pragma once
// C stdio files opened by std::filesystem::path (wide names on Windows), closed by their owner.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace pixmuta::image {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// fopen for a path (wide names on Windows); mode as for fopen. nullptr on failure.
FileHandle OpenFile(const std::filesystem::path& path, const char* mode);
// A regular file opened for binary reading; nullptr otherwise.
FileHandle OpenForReading(const std::filesystem::path& path);
// A regular file opened with mode "r", "rb", "a" or "ab" (created when missing), as fopen
// would; nullptr when it is anything else, such as a FIFO or a device. The open itself
// never waits: a FIFO that no other process has open is refused at once.
FileHandle OpenRegularFile(const std::filesystem::path& path, const char* mode);
// Whether path names a device or a pipe where one would look for a file: on Windows,
// names such as NUL and CON (with any extension, in any folder) do, and std::filesystem
// does not tell. Elsewhere std::filesystem::status tells, and this is false.
bool NamesADevice(const std::filesystem::path& path);
// Created or truncated for binary writing; nullptr on failure.
FileHandle OpenForWriting(const std::filesystem::path& path);
// Created for binary writing only if nothing of that name exists (one step, so no other
// process can come between); nullptr on failure, with taken set when the name was in use.
FileHandle CreateNewFile(const std::filesystem::path& path, bool& taken);

// The length found by seeking to the end, then back to the start; -1 on failure.
std::int64_t FileLength(std::FILE* file);
// Reads up to count bytes; returns how many were read.
std::size_t ReadBytes(std::FILE* file, std::uint8_t* destination, std::size_t count);
// Pushes buffered bytes to the operating system and on to the disk; false on any error.
bool FlushToDisk(std::FILE* file);

}  // namespace pixmuta::image
