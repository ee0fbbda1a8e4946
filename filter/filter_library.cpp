#include "filter/filter_library.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "filter/text_file.h"
#include "image/file_handle.h"

namespace pixmuta::filter {
namespace {

using image::FileHandle;
using image::OpenRegularFile;

// The library as a regular file no larger than kLargestLibrary, ready for reading from its
// start; nullptr otherwise.
FileHandle OpenLibrary(const std::filesystem::path& file) {
  FileHandle in = OpenRegularFile(file, "r");
  if (!in) return nullptr;
  const std::int64_t length = image::FileLength(in.get());
  if (length < 0 || length > kLargestLibrary) return nullptr;
  return in;
}

// Reads line pieces like ReadLinePiece, counting their bytes against kLargestLibrary, so
// that a file that goes on growing while it is read is given up at that size.
class LibraryLines {
 public:
  explicit LibraryLines(std::FILE* file) : file_(file) {}
  bool Next(char* buffer) {
    if (!ReadLinePiece(file_, buffer, kLinePieceSize)) return false;
    read_ += static_cast<std::int64_t>(std::strlen(buffer));
    return !TooLong();
  }
  bool TooLong() const { return read_ > kLargestLibrary; }

 private:
  std::FILE* file_;
  std::int64_t read_ = 0;
};

// Reads the next line piece without its line end; at the end of the file, the empty text.
void ReadExpressionLine(std::FILE* file, char* buffer) {
  if (!ReadLinePiece(file, buffer, kLinePieceSize)) buffer[0] = '\0';
  RemoveLineEnd(buffer);
}

// Whether the file exists, holds something and its last byte is not a line end: a file
// edited by hand may end so, and a FilterDef appended to it would join its last line.
bool EndsInsideALine(const std::filesystem::path& file) {
  FileHandle in = OpenRegularFile(file, "rb");
  if (!in || std::fseek(in.get(), -1, SEEK_END) != 0) return false;
  const int last = std::fgetc(in.get());
  return last != EOF && last != '\n';
}

}  // namespace

bool FillFilterList(std::vector<std::string>& list, const std::filesystem::path& file) {
  list.clear();
  FileHandle in = OpenLibrary(file);
  if (!in) return false;
  LibraryLines lines(in.get());
  char line[kLinePieceSize];
  while (lines.Next(line)) {
    if (line[0] != '#') continue;
    RemoveLineEnd(line);
    list.emplace_back(line + 1);
  }
  if (std::ferror(in.get()) || lines.TooLong()) {
    list.clear();
    return false;
  }
  return true;
}

bool LoadFilter(const char* name, char* red, char* green, char* blue,
                const std::filesystem::path& file) {
  FileHandle in = OpenLibrary(file);
  if (!in) return false;
  LibraryLines lines(in.get());
  char line[kLinePieceSize];
  while (lines.Next(line)) {
    RemoveLineEnd(line);
    if (line[0] != '#' || std::strcmp(line + 1, name) != 0) continue;
    ReadExpressionLine(in.get(), red);
    ReadExpressionLine(in.get(), green);
    ReadExpressionLine(in.get(), blue);
    break;
  }
  return !std::ferror(in.get()) && !lines.TooLong();
}

bool AppendFilter(const char* name, const char* red, const char* green, const char* blue,
                  const std::filesystem::path& file) {
  const bool endLastLine = EndsInsideALine(file);
  FileHandle out = OpenRegularFile(file, "a");
  if (!out) return false;
  const bool ended = !endLastLine || std::fputc('\n', out.get()) != EOF;
  const bool written =
      ended && std::fprintf(out.get(), "#%s\n%s\n%s\n%s\n", name, red, green, blue) >= 0;
  // A full disk shows only when the buffered lines are flushed.
  const bool closed = std::fclose(out.release()) == 0;
  return written && closed;
}

}  // namespace pixmuta::filter
