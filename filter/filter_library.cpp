#include "filter/filter_library.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "filter/text_file.h"

namespace pixmuta::filter {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads the next line piece without its line end; at the end of the file, the empty text.
void ReadExpressionLine(std::FILE* file, char* buffer) {
  if (!ReadLinePiece(file, buffer, kLinePieceSize)) buffer[0] = '\0';
  RemoveLineEnd(buffer);
}

}  // namespace

bool FillFilterList(std::vector<std::string>& list, const std::filesystem::path& file) {
  list.clear();
  FileHandle in(OpenFile(file, "r"));
  if (!in) return false;
  char line[kLinePieceSize];
  while (ReadLinePiece(in.get(), line, kLinePieceSize)) {
    if (line[0] != '#') continue;
    RemoveLineEnd(line);
    list.emplace_back(line + 1);
  }
  return true;
}

bool LoadFilter(const char* name, char* red, char* green, char* blue,
                const std::filesystem::path& file) {
  FileHandle in(OpenFile(file, "r"));
  if (!in) return false;
  char line[kLinePieceSize];
  while (ReadLinePiece(in.get(), line, kLinePieceSize)) {
    RemoveLineEnd(line);
    if (line[0] != '#' || std::strcmp(line + 1, name) != 0) continue;
    ReadExpressionLine(in.get(), red);
    ReadExpressionLine(in.get(), green);
    ReadExpressionLine(in.get(), blue);
    break;
  }
  return true;
}

bool AppendFilter(const char* name, const char* red, const char* green, const char* blue,
                  const std::filesystem::path& file) {
  std::FILE* out = OpenFile(file, "a");
  if (!out) return false;
  const bool written = std::fprintf(out, "#%s\n%s\n%s\n%s\n", name, red, green, blue) >= 0;
  // A full disk shows only when the buffered lines are flushed.
  const bool closed = std::fclose(out) == 0;
  return written && closed;
}

}  // namespace pixmuta::filter
