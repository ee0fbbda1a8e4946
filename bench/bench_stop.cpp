// Times how long the program's window is held up when the user stops a filter one of whose
// evaluations is long (a loop of string removals, which runs for seconds before the step
// limit ends it): 中止 during a run, a change of text that cancels a preview under way, and
// closing the program during a run. Each figure runs from the message to its handler's
// return, when the window answers again; the median and the worst of a few are printed.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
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

constexpr int kSide = 64;
constexpr int kTimes = 5;
constexpr int kSettleMs = 300;  // the worker is well inside an evaluation by then

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

double Since(LARGE_INTEGER start) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return Milliseconds(start, Now(), frequency);
}

void PumpFor(int ms) {
  const LARGE_INTEGER start = Now();
  while (Since(start) < ms) {
    PumpWaiting();
    Sleep(1);
  }
}

std::wstring SlowRed() { return L"for(i=0,1,i++,\"" + std::wstring(200, L'a') + L"\"-\"a\")"; }

void SetTexts(const std::wstring& red) {
  const HWND dialog = App().filterDialog;
  SetDlgItemTextW(dialog, IDC_RED_EDIT, red.c_str());
  SetDlgItemTextW(dialog, IDC_GREEN_EDIT, L"g");
  SetDlgItemTextW(dialog, IDC_BLUE_EDIT, L"b");
}

void Click(int id) { SendMessageW(GetDlgItem(App().filterDialog, id), BM_CLICK, 0, 0); }

bool Running() { return pixmuta::ui::ViewDocument() && pixmuta::ui::ViewDocument()->running; }

// 中止 pressed while the run evaluates its first pixel.
bool TimeStop(std::vector<double>& times) {
  SetTexts(SlowRed());
  Click(IDOK);
  PumpFor(kSettleMs);
  if (!Running()) return false;
  const LARGE_INTEGER start = Now();
  Click(IDC_STOP);
  times.push_back(Since(start));
  PumpWaiting();
  return !Running();
}

// The red text changed while the preview computes.
bool TimePreviewCancel(std::vector<double>& times) {
  SetTexts(SlowRed());
  SendMessageW(App().filterDialog, WM_TIMER, pixmuta::ui::kPreviewTimer, 0);  // the pause passed
  PumpFor(kSettleMs);
  const LARGE_INTEGER start = Now();
  SetDlgItemTextW(App().filterDialog, IDC_RED_EDIT, L"r");
  times.push_back(Since(start));
  PumpWaiting();
  return true;
}

// The frame destroyed, as the close box does, while the run evaluates its first pixel.
bool TimeClose(const fs::path& path, std::vector<double>& times) {
  if (!StartOnPatternImage(path, kSide, kSide)) return false;
  SetTexts(SlowRed());
  Click(IDOK);
  PumpFor(kSettleMs);
  if (!Running()) return false;
  const LARGE_INTEGER start = Now();
  DestroyWindow(App().frame);
  times.push_back(Since(start));
  PumpWaiting();
  App() = pixmuta::ui::AppHandles{};
  return true;
}

void Print(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%s: median %.1f ms, worst %.1f ms over %zu\n", what, times[times.size() / 2],
              times.back(), times.size());
}

}  // namespace

int main() {
  const fs::path path = fs::temp_directory_path() / "pixmuta-bench-stop.bmp";
  if (!StartOnPatternImage(path, kSide, kSide)) return 1;
  SendMessageW(App().frame, WM_COMMAND, IDM_FILTER, 0);
  PumpWaiting();
  std::printf("%d x %d image, red: for(i=0,1,i++,<200 a>-\"a\")\n", kSide, kSide);

  std::vector<double> stops;
  for (int i = 0; i < kTimes; ++i) {
    if (!TimeStop(stops)) {
      std::fprintf(stderr, "the run did not start or did not stop\n");
      return 1;
    }
  }
  Print("Stop", stops);

  Click(IDC_PREVIEW);
  PumpWaiting();
  std::vector<double> cancels;
  for (int i = 0; i < kTimes; ++i) TimePreviewCancel(cancels);
  Print("preview cancelled by typing", cancels);
  Click(IDC_PREVIEW);
  DestroyWindow(App().frame);
  PumpWaiting();
  App() = pixmuta::ui::AppHandles{};

  std::vector<double> closes;
  for (int i = 0; i < kTimes; ++i) {
    if (!TimeClose(path, closes)) {
      std::fprintf(stderr, "the program did not start or the run did not\n");
      return 1;
    }
  }
  Print("closing the program", closes);
  std::error_code error;
  fs::remove(path, error);
  return 0;
}
