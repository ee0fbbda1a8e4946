#pragma once
// Running pixmuta-cli as a process in a directory of the test's choosing, optionally with
// standard error on a terminal (a pseudo-terminal), and collecting what it printed.

#include <filesystem>
#include <string>
#include <vector>

namespace pixmuta::cli::imagetest {

struct CliOutcome {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

CliOutcome RunCliIn(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                    bool errorOnTerminal = false);

// A fresh directory of its own, removed with its contents when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::filesystem::path& file);
void WriteWholeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace pixmuta::cli::imagetest
