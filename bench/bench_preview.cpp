// Times the filter dialog's preview of sepia over a 6000 x 4000 image (24 megapixels) at
// 100 %, in the real program's windows: from the end of the pause after the last change
// (the pause timer's message) to the view having painted the previewed pixels. The pause
// itself (300 ms) comes on top for a user. Prints the best and the median of a number of
// previews, each of a changed text, in the window as it starts and maximised.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"

namespace {

namespace fs = std::filesystem;
using pixmuta::bench::Milliseconds;
using pixmuta::bench::PumpWaiting;
using pixmuta::bench::StartOnPatternImage;
using pixmuta::ui::App;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kPreviews = 20;

}  // namespace

int main() {
  const fs::path path = fs::temp_directory_path() / "pixmuta-bench-preview.bmp";
  if (!StartOnPatternImage(path, kWidth, kHeight)) return 1;
  const HWND dialog = App().filterDialog;
  SendMessageW(App().frame, WM_COMMAND, IDM_FILTER, 0);
  SendMessageW(GetDlgItem(dialog, IDC_PREVIEW), BM_CLICK, 0, 0);
  PumpWaiting();

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::printf("%d x %d image at 100 %%, sepia, %u threads\n", kWidth, kHeight,
              std::thread::hardware_concurrency());
  for (int show : {SW_SHOWNORMAL, SW_MAXIMIZE}) {
    ShowWindow(App().frame, show);
    PumpWaiting();
    RECT client;
    GetClientRect(App().view, &client);
    std::vector<double> times;
    for (int i = 0; i < kPreviews; ++i) {
      // A changed text each time, so each preview is a new one.
      const std::wstring red = L"0.393*r+0.769*g+0.189*b+" + std::to_wstring(i % 2);
      SetDlgItemTextW(dialog, IDC_RED_EDIT, red.c_str());
      SetDlgItemTextW(dialog, IDC_GREEN_EDIT, L"0.349*r+0.686*g+0.168*b");
      SetDlgItemTextW(dialog, IDC_BLUE_EDIT, L"0.272*r+0.534*g+0.131*b");
      const unsigned before = pixmuta::ui::ShownPreview();
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      SendMessageW(dialog, WM_TIMER, pixmuta::ui::kPreviewTimer, 0);  // the pause has passed
      MSG message;
      while (pixmuta::ui::ShownPreview() == before || pixmuta::ui::ShownPreview() == 0) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) return 1;
        pixmuta::ui::DispatchAppMessage(message);
      }
      UpdateWindow(App().view);
      GdiFlush();
      QueryPerformanceCounter(&end);
      times.push_back(Milliseconds(start, end, frequency));
    }
    std::sort(times.begin(), times.end());
    std::printf("view %ld x %ld: best %.1f ms, median %.1f ms over %d previews\n", client.right,
                client.bottom, times.front(), times[times.size() / 2], kPreviews);
  }
  DestroyWindow(App().frame);
  PumpWaiting();
  std::error_code error;
  fs::remove(path, error);
  return 0;
}
