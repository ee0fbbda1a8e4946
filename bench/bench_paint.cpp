// Times one full repaint of the image view showing a 4000 x 4000 image at every zoom below
// 100 %, at 100 % and at 1600 %, in the window as it starts and maximised: the real
// program's windows, a paint forced by invalidating the whole view.
// Prints the best and the median of a number of repaints per zoom.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "image/bmp_file.h"
#include "image/image_buffer.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace {

namespace fs = std::filesystem;
using pixmuta::ui::App;

constexpr int kSize = 4000;
constexpr int kRepaints = 30;

void PumpWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) pixmuta::ui::DispatchAppMessage(message);
}

// A 24-bit image with a pattern, so that the stretch has real work.
bool WriteImage(const fs::path& path) {
  const int stride = (kSize * 3 + 3) & ~3;
  const std::size_t rows = std::size_t(stride) * kSize;
  pixmuta::image::ImagePtr image = pixmuta::image::NewImage(pixmuta::image::kHeadersSize + rows);
  if (!image) return false;
  using namespace pixmuta::image;
  image->bytes[0] = 'B';
  image->bytes[1] = 'M';
  WriteU32(*image, kBfSize, std::uint32_t(kHeadersSize + rows));
  WriteU32(*image, kBfOffBits, kHeadersSize);
  WriteU32(*image, kBiSize, kInfoHeaderSize);
  WriteU32(*image, kBiWidth, kSize);
  WriteU32(*image, kBiHeight, kSize);
  WriteU16(*image, kBiPlanes, 1);
  WriteU16(*image, kBiBitCount, 24);
  WriteU32(*image, kBiSizeImage, std::uint32_t(rows));
  std::uint8_t* pixels = image->data() + kHeadersSize;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = pixels + std::size_t(y) * stride + std::size_t(x) * 3;
      p[0] = std::uint8_t(x);
      p[1] = std::uint8_t(y);
      p[2] = std::uint8_t(x ^ y);
    }
  return WriteBmp(path, *image);
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

}  // namespace

int main() {
  const fs::path path = fs::temp_directory_path() / "pixmuta-bench-paint.bmp";
  if (!WriteImage(path)) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return 1;
  }
  if (!pixmuta::ui::StartApplication(GetModuleHandleW(nullptr), path.wstring().c_str(),
                                     SW_SHOWNORMAL)) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }
  PumpWaiting();
  if (!pixmuta::ui::ViewDocument() || !pixmuta::ui::ViewDocument()->current) {
    std::fprintf(stderr, "the image did not open\n");
    return 1;
  }

  const struct {
    int command;
    const char* label;
  } zooms[] = {{IDM_ZOOM_FIRST, "10 %"},      {IDM_ZOOM_FIRST + 1, "25 %"},
               {IDM_ZOOM_FIRST + 2, "50 %"},  {IDM_ZOOM_FIRST + 3, "75 %"},
               {IDM_ZOOM_FIRST + 4, "100 %"}, {IDM_ZOOM_LAST, "1600 %"}};
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // The window as it starts, then maximised: below 100 % a larger view shows a larger part of
  // the image.
  for (int show : {SW_SHOWNORMAL, SW_MAXIMIZE}) {
    ShowWindow(App().frame, show);
    PumpWaiting();
    RECT client;
    GetClientRect(App().view, &client);
    std::printf("4000 x 4000 image, view %ld x %ld, %d repaints each\n", client.right,
                client.bottom, kRepaints);
    for (const auto& zoom : zooms) {
      SendMessageW(App().frame, WM_COMMAND, zoom.command, 0);
      PumpWaiting();
      UpdateWindow(App().view);
      std::vector<double> times;
      for (int i = 0; i < kRepaints; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        InvalidateRect(App().view, nullptr, FALSE);
        UpdateWindow(App().view);
        GdiFlush();
        QueryPerformanceCounter(&end);
        times.push_back(Milliseconds(start, end, frequency));
      }
      std::sort(times.begin(), times.end());
      std::printf("%7s: best %.2f ms, median %.2f ms\n", zoom.label, times.front(),
                  times[times.size() / 2]);
    }
  }
  DestroyWindow(App().frame);
  PumpWaiting();
  std::error_code error;
  fs::remove(path, error);
  return 0;
}
