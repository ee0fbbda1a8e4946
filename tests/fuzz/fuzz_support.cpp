/*
 * Gives each process its own folder for input files and cuts raw input into lines. WriteScratch
 * reaches the folder through ScratchFolder, whose first call creates it and registers its removal.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace pixmuta::fuzz {

namespace {

void RemoveScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(ScratchFolder(), error);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
  // Never destroyed, so that it outlives the exit handler that removes the folder.
  static const std::filesystem::path* const folder = [] {
    auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("pixmuta-fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(*path);
    // The static's initializer runs once, so the handler is registered once.
    std::atexit(RemoveScratchFolder);
    return path;
  }();
  return *folder;
}

std::filesystem::path WriteScratch(const std::string& name, const std::uint8_t* data,
                                   std::size_t size) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  // Empty input skips fwrite and leaves an empty file; a short write aborts.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size, std::size_t limit) {
  // Starting with one line keeps back() valid and turns empty input into one empty line.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    // With limit 3, "a\nb\nc\nd" becomes "a", "b" and "c\nd".
    if (data[i] == '\n' && lines.size() < limit) {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(data[i]));
    }
  }
  return lines;
}

}  // namespace pixmuta::fuzz
