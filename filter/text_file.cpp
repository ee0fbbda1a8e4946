#include "filter/text_file.h"

#include <cstring>

namespace pixmuta::filter {
namespace {

// After a piece that filled its buffer: a line end that follows at once belongs to it, so
// a line of exactly size - 1 bytes reads as one line rather than as itself and an empty
// line. Anything else is left to be read as the next piece.
void TakeLineEndAfterFullPiece(std::FILE* file) {
#ifdef _WIN32
  // The text-mode runtime has already turned every CR LF into LF; its file positions are
  // unreliable for files with bare LF line ends, so one character of look-ahead it is.
  const int c = std::fgetc(file);
  if (c != '\n' && c != EOF) std::ungetc(c, file);
#else
  std::fpos_t mark;
  if (std::fgetpos(file, &mark) != 0) return;
  const int c = std::fgetc(file);
  if (c == '\n') return;
  if (c == '\r' && std::fgetc(file) == '\n') return;
  std::fsetpos(file, &mark);
#endif
}

}  // namespace

bool ReadLinePiece(std::FILE* file, char* buffer, int size) {
  int length = 0;
  while (length < size - 1) {
    int c = std::fgetc(file);
    if (c == EOF) break;
    if (c == '\r') {
      const int next = std::fgetc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length > 0 && length == size - 1 && buffer[length - 1] != '\n') {
    TakeLineEndAfterFullPiece(file);
  }
  buffer[length] = '\0';
  return length > 0;
}

void RemoveLineEnd(char* line) {
  const std::size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
}

}  // namespace pixmuta::filter
