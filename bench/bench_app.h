#pragma once
// What the Windows program's benchmarks share: the real program started on a patterned
// image, its waiting messages handled, and times in milliseconds.

#include <windows.h>

#include <filesystem>

namespace pixmuta::bench {

// Writes a width x height 24-bit image with a pattern (so that drawing and filtering have
// real work) at path, and starts the program on it. false, with the reason on standard
// error, when the image cannot be written or the program does not start or open it.
bool StartOnPatternImage(const std::filesystem::path& path, int width, int height);

// Handles every message waiting for the program's thread.
void PumpWaiting();

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency);

}  // namespace pixmuta::bench
