#pragma once
// Reading and writing the library's text lines the same way on every platform.

#include <cstdio>

namespace pixmuta::filter {

// Reads one line piece like fgets(buffer, size, file) on a text-mode stream: at most
// size - 1 bytes, up to and including a line feed, with a carriage return before a line
// feed taken as part of the line end (so files written on Windows read alike elsewhere).
// A line of exactly size - 1 bytes is one piece: its line end is read and dropped.
// false at the end of the file when nothing was read.
bool ReadLinePiece(std::FILE* file, char* buffer, int size);

// Removes a trailing line feed, if there is one.
void RemoveLineEnd(char* line);

}  // namespace pixmuta::filter
