// Times one full repaint of the image view showing a 4000 x 4000 image at every zoom below
// 100 %, at 100 % and at 1600 %, in the window as it starts and maximised: the real
// program's windows, a paint forced by invalidating the whole view.
// Prints the best and the median of a number of repaints per zoom.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/bench_app.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace {

namespace fs = std::filesystem;
using pixmuta::bench::Milliseconds;
using pixmuta::bench::PumpWaiting;
using pixmuta::bench::StartOnPatternImage;
using pixmuta::ui::App;

constexpr int kSize = 4000;
constexpr int kRepaints = 30;

}  // namespace

int main() {
  const fs::path path = fs::temp_directory_path() / "pixmuta-bench-paint.bmp";
  if (!StartOnPatternImage(path, kSize, kSize)) return 1;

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
