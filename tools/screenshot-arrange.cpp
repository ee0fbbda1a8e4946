// Lays out a running Pixmuta for the README's screenshot: the frame on the left with the
// image at 200 %, the filter dialog and the histogram dialog beside it on the right.
// Built and run by tools/screenshot-readme inside the same Wine desktop as the program.
// "screenshot-arrange close" closes the frame instead; "screenshot-arrange preview" shows
// the filter dialog alone with sepia previewed over the right half of the image.
// Exit code 0 when every window was found.

#include <windows.h>

#include <cwchar>
#include <functional>

namespace {

constexpr int kShowFilter = 40045;
constexpr int kRedEdit = 1003;
constexpr int kGreenEdit = 1004;
constexpr int kBlueEdit = 1005;
constexpr int kPreviewBox = 1033;
constexpr int kShowHistogram = 40046;
constexpr int kZoom200 = 40055;
constexpr int kGap = 10;

HWND WaitFor(const std::function<HWND()>& find, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (HWND window = find()) return window;
    Sleep(50);
  }
  return nullptr;
}

struct DialogSearch {
  const wchar_t* caption;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  wchar_t className[32] = L"";
  wchar_t caption[64] = L"";
  GetClassNameW(window, className, 32);
  GetWindowTextW(window, caption, 64);
  if (IsWindowVisible(window) && std::wcscmp(className, L"#32770") == 0 &&
      std::wcscmp(caption, search->caption) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND VisibleDialog(const wchar_t* caption) {
  DialogSearch search{caption, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Width(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r.right - r.left;
}

int Bottom(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r.bottom;
}

// The frame with the image at 200 %, the filter dialog beside it with sepia typed in and
// the preview on, and the right half of the image selected: before and after side by side.
int ArrangePreview(HWND frame) {
  PostMessageW(frame, WM_COMMAND, kShowFilter, 0);
  HWND filter = WaitFor([] { return VisibleDialog(L"Pixmuta"); }, 10000);
  if (filter == nullptr) return 2;
  const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const int right = desktopWidth - kGap - Width(filter);
  SetWindowPos(frame, nullptr, kGap, kGap, right - 2 * kGap, 500, SWP_NOZORDER);
  SendMessageW(frame, WM_COMMAND, kZoom200, 0);
  SetWindowPos(filter, HWND_TOP, right, kGap, 0, 0, SWP_NOSIZE);
  SetDlgItemTextW(filter, kRedEdit, L"0.393*r+0.769*g+0.189*b");
  SetDlgItemTextW(filter, kGreenEdit, L"0.349*r+0.686*g+0.168*b");
  SetDlgItemTextW(filter, kBlueEdit, L"0.272*r+0.534*g+0.131*b");
  SendMessageW(GetDlgItem(filter, kPreviewBox), BM_CLICK, 0, 0);
  HWND view = FindWindowExW(frame, nullptr, L"Pixmuta-client", nullptr);
  if (view == nullptr) return 2;
  // A drag over the right half of the 320 x 200 photograph, 640 x 400 at 200 %.
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(320, 0));
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(480, 200));
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(639, 399));
  SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(639, 399));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND frame = WaitFor([] { return FindWindowW(L"Pixmuta (1997)", nullptr); }, 20000);
  if (frame == nullptr) return 1;
  if (argc > 1 && std::wcscmp(argv[1], L"close") == 0) {
    PostMessageW(frame, WM_CLOSE, 0, 0);
    return 0;
  }
  // The image opens once the message loop runs; the title then names the file.
  WaitFor(
      [frame]() -> HWND {
        wchar_t title[300] = L"";
        GetWindowTextW(frame, title, 300);
        return std::wcsstr(title, L"photo") ? frame : nullptr;
      },
      10000);

  if (argc > 1 && std::wcscmp(argv[1], L"preview") == 0) return ArrangePreview(frame);
  PostMessageW(frame, WM_COMMAND, kShowFilter, 0);
  PostMessageW(frame, WM_COMMAND, kShowHistogram, 0);
  HWND filter = WaitFor([] { return VisibleDialog(L"Pixmuta"); }, 10000);
  HWND histogram = WaitFor([] { return VisibleDialog(L"ﾋｽﾄｸﾞﾗﾑ"); }, 10000);
  if (filter == nullptr || histogram == nullptr) return 2;

  const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const int right = desktopWidth - kGap - Width(histogram);
  SetWindowPos(frame, nullptr, kGap, kGap, right - 2 * kGap, 560, SWP_NOZORDER);
  PostMessageW(frame, WM_COMMAND, kZoom200, 0);
  SetWindowPos(filter, HWND_TOP, right, kGap, 0, 0, SWP_NOSIZE);
  SetWindowPos(histogram, HWND_TOP, right, Bottom(filter) + kGap, 0, 0, SWP_NOSIZE);
  return 0;
}
