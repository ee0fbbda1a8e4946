#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything
// in it afterwards, and whole-file access in binary mode for checking bytes and line ends.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pixmuta::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // Writes bytes to a file of the folder and returns its path.
  std::filesystem::path Write(const std::filesystem::path& name,
                              const std::vector<std::uint8_t>& bytes) const;
  std::filesystem::path Write(const std::filesystem::path& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);
std::string ReadFileText(const std::filesystem::path& file);
void WriteFileText(const std::filesystem::path& file, const std::string& bytes);

}  // namespace pixmuta::testing
