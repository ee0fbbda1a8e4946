// Lays out a running Pixmuta for the README's pictures, inside the same Wine desktop as the
// program; built and run by tools/screenshot-readme.
//   screenshot-arrange readme RESULT      the frame on the left with the image at 200 %, the
//                                         filter and histogram dialogs beside it on the right
//   screenshot-arrange preview RESULT     the filter dialog alone, sepia previewed over the
//                                         right half of the image
//   screenshot-arrange menus RESULT       the frame alone after two filter runs and an undo
//   screenshot-arrange menu RESULT KEY    drops down the menu whose mnemonic is KEY
//   screenshot-arrange close RESULT       closes the frame
// explorer /desktop starts a program and returns at once, so the outcome goes to the file
// RESULT: the exit code (0 when every window was found), then for "menu" the menu's place.

#include <windows.h>

#include <cwchar>
#include <functional>
#include <string>

namespace {

constexpr int kShowFilter = 40045;
constexpr int kRedEdit = 1003;
constexpr int kGreenEdit = 1004;
constexpr int kBlueEdit = 1005;
constexpr int kPreviewBox = 1033;
constexpr int kShowHistogram = 40046;
constexpr int kZoom200 = 40055;
constexpr int kUndo = 40047;
constexpr int kStatusBar = 2;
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

struct MenuSearch {
  DWORD thread;
  HWND found;
};

BOOL CALLBACK MatchMenu(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<MenuSearch*>(data);
  wchar_t className[16] = L"";
  GetClassNameW(window, className, 16);
  if (IsWindowVisible(window) && std::wcscmp(className, L"#32768") == 0 &&
      GetWindowThreadProcessId(window, nullptr) == search->thread) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Drops down the menu-bar menu whose mnemonic is key (the one dropped before closes first),
// as Alt and that letter would, and gives the menu's place on the screen as X geometry
// ("WxH+X+Y"). Exit code 3 when no menu appeared.
int DropMenu(HWND frame, wchar_t key, std::string& place) {
  MenuSearch search{GetWindowThreadProcessId(frame, nullptr), nullptr};
  auto shownMenu = [&search] {
    search.found = nullptr;
    EnumWindows(MatchMenu, reinterpret_cast<LPARAM>(&search));
    return search.found;
  };
  SendMessageW(frame, WM_CANCELMODE, 0, 0);
  WaitFor([&shownMenu] { return shownMenu() ? nullptr : GetDesktopWindow(); }, 2000);
  PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, key);
  HWND menu = WaitFor(shownMenu, 5000);
  if (menu == nullptr) return 3;
  RECT r;
  GetWindowRect(menu, &r);
  char text[64];
  wsprintfA(text, "%dx%d+%d+%d", int(r.right - r.left), int(r.bottom - r.top), int(r.left),
            int(r.top));
  place = text;
  return 0;
}

// The status bar's first part, where a run ends with "変換しました".
bool RunEnded(HWND frame) {
  wchar_t text[64] = L"";
  // GetWindowText of another program's window would give its caption, not the part's text.
  SendMessageW(GetDlgItem(frame, kStatusBar), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
  return std::wcscmp(text, L"変換しました") == 0;
}

// Sets the filter dialog's three expressions and presses 実行; false when the run did not end.
bool RunFilter(HWND frame, HWND filter, const wchar_t* red, const wchar_t* green,
               const wchar_t* blue) {
  SetWindowTextW(GetDlgItem(frame, kStatusBar), L"");
  SetDlgItemTextW(filter, kRedEdit, red);
  SetDlgItemTextW(filter, kGreenEdit, green);
  SetDlgItemTextW(filter, kBlueEdit, blue);
  SendMessageW(GetDlgItem(filter, IDOK), BM_CLICK, 0, 0);
  return WaitFor([frame] { return RunEnded(frame) ? frame : nullptr; }, 10000) != nullptr;
}

// The frame alone with the image at 200 %, after two filter runs and one undo: both
// 元に戻す and やり直し have something to do.
int ArrangeMenus(HWND frame) {
  PostMessageW(frame, WM_COMMAND, kShowFilter, 0);
  HWND filter = WaitFor([] { return VisibleDialog(L"Pixmuta"); }, 10000);
  if (filter == nullptr) return 2;
  SetWindowPos(frame, nullptr, kGap, kGap, 530, 360, SWP_NOZORDER);
  SendMessageW(frame, WM_COMMAND, kZoom200, 0);
  if (!RunFilter(frame, filter, L"0.393*r+0.769*g+0.189*b", L"0.349*r+0.686*g+0.168*b",
                 L"0.272*r+0.534*g+0.131*b") ||
      !RunFilter(frame, filter, L"255-r", L"255-g", L"255-b")) {
    return 2;
  }
  SendMessageW(filter, WM_COMMAND, IDCANCEL, 0);
  SendMessageW(frame, WM_COMMAND, kUndo, 0);
  // The lower part of the photograph, the house and the meadow.
  HWND view = FindWindowExW(frame, nullptr, L"Pixmuta-client", nullptr);
  if (view == nullptr) return 2;
  SendMessageW(view, WM_VSCROLL, SB_BOTTOM, 0);
  return 0;
}

int Arrange(const std::wstring& mode, wchar_t key, std::string& place) {
  HWND frame = WaitFor([] { return FindWindowW(L"Pixmuta (1997)", nullptr); }, 20000);
  if (frame == nullptr) return 1;
  if (mode == L"close") {
    PostMessageW(frame, WM_CANCELMODE, 0, 0);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    return 0;
  }
  if (mode == L"menu") return DropMenu(frame, key, place);
  // The image opens once the message loop runs; the title then names the file.
  WaitFor(
      [frame]() -> HWND {
        wchar_t title[300] = L"";
        GetWindowTextW(frame, title, 300);
        return std::wcsstr(title, L"photo") ? frame : nullptr;
      },
      10000);

  if (mode == L"preview") return ArrangePreview(frame);
  if (mode == L"menus") return ArrangeMenus(frame);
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

// Writes "CODE" (with " PLACE" when there is one) and a line end to path.
void WriteResult(const wchar_t* path, int code, const std::string& place) {
  char text[96];
  const int length = wsprintfA(text, place.empty() ? "%d\n" : "%d %s\n", code, place.c_str());
  HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  DWORD done = 0;
  WriteFile(out, text, DWORD(length), &done, nullptr);
  CloseHandle(out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 9;
  std::string place;
  const int code = Arrange(argv[1], argc > 3 ? argv[3][0] : L'\0', place);
  WriteResult(argv[2], code, place);
  return code;
}
