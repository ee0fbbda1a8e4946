/*
 * Makes a uniquely named folder on construction and empties and deletes it on destruction, with
 * helpers that write or read a whole file in one pass. Every stream is opened in binary mode, so
 * Windows neither translates line ends nor stops reading at a Ctrl-Z byte. A file that cannot be
 * opened reads as empty.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace pixmuta::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // create_directory returns false for a folder that already exists, so a name clash only draws a
  // new random number and counter value.
  for (;;) {
    path_ =
        fs::temp_directory_path() / ("pixmuta-test-" + std::to_string(stamp) + "-" +
                                     std::to_string(random()) + "-" + std::to_string(counter++));
    if (fs::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code error;
  // Read-only files made by a test must not keep the folder alive.
  for (const auto& entry : fs::recursive_directory_iterator(path_, error)) {
    // Adds the owner's rights to the existing bits instead of replacing them.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(path_, error);
}

fs::path TempDir::Write(const fs::path& name, const std::vector<std::uint8_t>& bytes) const {
  const fs::path file = path_ / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file;
}

// Copies the characters as they are, so "\n" stays one byte.
fs::path TempDir::Write(const fs::path& name, const std::string& text) const {
  return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

std::string ReadFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace pixmuta::testing
