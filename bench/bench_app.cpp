/*
 * Sets up and times benchmark runs of the real program. StartOnPatternImage writes a generated BMP
 * through WriteImage, starts the application on it, and handles waiting messages before checking
 * that a document with a current image exists.
 */
#include "bench/bench_app.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "image/bmp_file.h"
#include "image/image_buffer.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::bench {
namespace {

bool WriteImage(const std::filesystem::path& path, int width, int height) {
  using namespace pixmuta::image;
  ImagePtr image = NewImage24(width, height);
  if (!image) return false;
  const int stride = ImageStride(*image);
  // The pixel area starts at the offset stored in the BMP's own header, and rows are stride bytes
  // apart, which can exceed width * 3.
  std::uint8_t* pixels = image->data() + ReadU32(*image, kBfOffBits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = pixels + std::size_t(y) * stride + std::size_t(x) * 3;
      // Each byte keeps the low 8 bits: x = 300, y = 3 gives 44, 3 and 47.
      p[0] = std::uint8_t(x);
      p[1] = std::uint8_t(y);
      p[2] = std::uint8_t(x ^ y);
    }
  }
  return WriteBmp(path, *image);
}

}  // namespace

bool StartOnPatternImage(const std::filesystem::path& path, int width, int height) {
  if (!WriteImage(path, width, height)) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  if (!ui::StartApplication(GetModuleHandleW(nullptr), path.wstring().c_str(), SW_SHOWNORMAL)) {
    std::fprintf(stderr, "the program did not start\n");
    return false;
  }
  PumpWaiting();
  if (!ui::ViewDocument() || !ui::ViewDocument()->current) {
    std::fprintf(stderr, "the image did not open\n");
    return false;
  }
  return true;
}

void PumpWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ui::DispatchAppMessage(message);
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  // 25,000 ticks at 10,000,000 per second give 2.5 ms.
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

}  // namespace pixmuta::bench
