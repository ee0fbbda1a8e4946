// Every example of the manual page, docs/pixmuta-cli.1, run as written by a shell in a
// folder holding the files the examples name: each must succeed, print no message and
// write the images it names.
//
// The examples are the lines between .nf and .fi of the EXAMPLES section; a line ending in
// \e (a backslash) goes on on the next, and \- is a plain -.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/open_image.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;

const fs::path kSource = PIXMUTA_SOURCE_DIR;

struct Example {
  int line;
  std::string command;  // as a shell reads it
};

std::string Unescape(const std::string& roff) {
  std::string text;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] == '\\' && i + 1 < roff.size() && (roff[i + 1] == '-' || roff[i + 1] == 'e')) {
      text += roff[i + 1] == '-' ? '-' : '\\';
      ++i;
    } else {
      text += roff[i];
    }
  }
  return text;
}

std::vector<Example> ManualExamples() {
  std::ifstream in(kSource / "docs/pixmuta-cli.1", std::ios::binary);
  std::vector<Example> examples;
  bool inSection = false, inBlock = false, goesOn = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind(".SH ", 0) == 0) inSection = line == ".SH EXAMPLES";
    if (!inSection) continue;
    if (line == ".nf") inBlock = true;
    if (line == ".fi") inBlock = false;
    if (!inBlock || line.empty() || line[0] == '.') continue;
    std::string text = Unescape(line);
    const bool next = text.size() >= 1 && text.back() == '\\';
    if (next) text.pop_back();
    if (goesOn) {
      examples.back().command += text;
    } else {
      examples.push_back({number, text});
    }
    goesOn = next;
  }
  return examples;
}

// The words of a command that name images it reads or writes (JPEG is only read).
std::vector<std::string> ImageWords(const std::string& command) {
  std::vector<std::string> names;
  std::istringstream words(command);
  for (std::string word; words >> word;) {
    const std::string extension = fs::path(word).extension().string();
    if (extension == ".png" || extension == ".pgm") names.push_back(word);
  }
  return names;
}

bool IsImage(const fs::path& file) {
  const std::string bytes = ReadFileText(file);
  if (file.extension() == ".png") {
    testing::RgbImage image;
    return testing::ReadRgbPng(bytes, image) && image.width > 0 && image.height > 0;
  }
  return image::OpenImageFile(file).image != nullptr;
}

// text as one word of a shell command.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The programs an example runs, other than pixmuta-cli and the shell's own.
bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ManualExamples, EveryExampleRunsAndWritesItsImages) {
  const std::vector<Example> examples = ManualExamples();
  ASSERT_GE(examples.size(), 10u) << "the examples of docs/pixmuta-cli.1 were not found";
  std::vector<std::string> notRun;
  for (const Example& e : examples) {
    SCOPED_TRACE("docs/pixmuta-cli.1:" + std::to_string(e.line) + ": " + e.command);
    std::vector<std::string> missing;
    for (const char* tool : {"pngtopnm", "pnmtopng"}) {
      if (e.command.find(tool) != std::string::npos && !HasProgram(tool)) missing.push_back(tool);
    }
    if (!missing.empty()) {
      notRun.push_back(std::to_string(e.line) + " (needs " + missing[0] + ")");
      continue;
    }
    TempDir dir;
    fs::copy_file(kSource / "docs/gallery/photo.png", dir / "photo.png");
    fs::copy_file(kSource / "docs/gallery/photo.png", dir / "a.png");
    fs::copy_file(kSource / "samples/photo.jpg", dir / "photo.jpg");
    fs::copy_file(kSource / "samples/pixmuta.ini", dir / "pixmuta.ini");
    fs::create_directory(dir / "photos");
    for (const char* name : {"one.png", "two.png", "three.png"}) {
      fs::copy_file(kSource / "docs/gallery/photo.png", dir / "photos" / name);
    }
    const std::string bin = fs::path(PIXMUTA_CLI).parent_path().string();
    const std::string script = "cd '" + dir.path().string() + "' && PATH='" + bin +
                               "':\"$PATH\" && (" + e.command + ") 2>stderr.txt";
    const int status = std::system(("bash -o pipefail -c " + ShellQuoted(script)).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadFileText(dir / "stderr.txt"), "");
    for (const std::string& name : ImageWords(e.command)) {
      if (name.find('*') != std::string::npos) continue;
      EXPECT_TRUE(IsImage(dir / name)) << name;
    }
    if (e.command.find("--output-dir out") != std::string::npos) {
      for (const char* name : {"one.png", "two.png", "three.png"}) {
        EXPECT_TRUE(IsImage(dir / "out" / name)) << name;
      }
    }
  }
  if (!notRun.empty()) {
    std::string lines;
    for (const std::string& line : notRun) lines += " " + line;
    GTEST_SKIP() << "examples not run, their programs missing: docs/pixmuta-cli.1 lines" << lines;
  }
}

}  // namespace
}  // namespace pixmuta::cli
