#include "ui/frame_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "resources/resource_ids.h"
#include "ui/about_box.h"
#include "ui/app.h"
#include "ui/clipboard_image.h"
#include "ui/dpi.h"
#include "ui/dropped_files.h"
#include "ui/filter_guide.h"
#include "ui/frame_dpi.h"
#include "ui/frame_placement.h"
#include "ui/image_view.h"
#include "ui/language_dialog.h"
#include "ui/logic/help_texts.h"
#include "ui/memory_guard.h"
#include "ui/message_box.h"
#include "ui/posting_windows.h"
#include "ui/settings_store.h"
#include "ui/status_bar.h"
#include "ui/toolbar_pictures.h"
#include "ui/ui_messages.h"
#include "ui/win_text.h"
#include "ui/window_classes.h"

namespace pixmuta::ui {
namespace {

constexpr int kMinTrackWidth = 300;
constexpr int kMinTrackHeight = 200;

TBBUTTON Separator() { return TBBUTTON{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0}; }

TBBUTTON Button(int image, int command, BYTE style = TBSTYLE_BUTTON, BYTE state = TBSTATE_ENABLED) {
  return TBBUTTON{image, command, state, style, {}, 0, 0};
}

HWND CreateToolbar(HWND frame, HINSTANCE instance) {
  TBBUTTON buttons[] = {
      Separator(),
      Button(0, IDM_OPEN),
      Button(1, IDM_SAVE_AS),
      Separator(),
      Button(2, IDM_FILTER),
      Button(3, IDM_HISTOGRAM),
      Button(4, IDM_UNDO),
      Button(5, IDM_ZOOM_POPUP),
      Button(6, IDM_COPY),
      Separator(),
      Button(7, IDM_SELECT_CURSOR, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED),
      Button(8, IDM_ZOOM_CURSOR, TBSTYLE_CHECKGROUP),
      Separator(),
      Button(9, IDM_ABOUT),
  };
  // The pictures come after, at the size for the monitor's DPI.
  HWND toolbar = CreateToolbarEx(
      frame, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | CCS_TOP, IDC_TOOLBAR, 0,
      nullptr, 0, buttons, static_cast<int>(std::size(buttons)), 0, 0, 0, 0, sizeof(TBBUTTON));
  if (toolbar) SetToolbarPictures(toolbar, instance, WindowDpi(frame));
  return toolbar;
}

HWND CreateStatusBar(HWND frame, HINSTANCE instance) {
  return CreateWindowExW(
      0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_BOTTOM, 0, 0, 0, 0,
      frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUSBAR)), instance, nullptr);
}

HWND CreateImageView(HWND frame, HINSTANCE instance) {
  return CreateWindowExW(
      WS_EX_CLIENTEDGE, kImageViewClass, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
      0, 0, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_IMAGEVIEW)), instance, nullptr);
}

int WindowHeight(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

LRESULT OnCreate(HWND frame, const CREATESTRUCTW* create) {
  App().instance = create->hInstance;
  // The view's own creation reaches the frame's menu and toolbar.
  App().frame = frame;

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  App().toolbar = CreateToolbar(frame, create->hInstance);
  App().statusBar = CreateStatusBar(frame, create->hInstance);
  if (!App().toolbar || !App().statusBar) return -1;
  App().view = CreateImageView(frame, create->hInstance);
  if (!App().view) return -1;
  DragAcceptFiles(frame, TRUE);
  return 0;
}

void OnSize(int width, int height) {
  const AppHandles& app = App();
  if (!app.toolbar || !app.statusBar || !app.view) return;
  SendMessageW(app.toolbar, TB_AUTOSIZE, 0, 0);
  const int toolbarHeight = WindowHeight(app.toolbar);
  const int statusHeight = WindowHeight(app.statusBar);
  MoveWindow(app.statusBar, 0, height - statusHeight, width, statusHeight, TRUE);
  LayoutStatusParts();
  // A minimised frame reports a zero client size: the view shrinks to nothing, not below.
  const int viewHeight = std::max(0, height - toolbarHeight - statusHeight);
  MoveWindow(app.view, 0, toolbarHeight, width, viewHeight, TRUE);
}

void OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = kMinTrackWidth;
  info->ptMinTrackSize.y = kMinTrackHeight;
}

void FillToolTip(NMHDR* header) {
  const int command = static_cast<int>(header->idFrom);
  if (header->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const std::wstring text = WideFromSjis(ShortHelpText(command));
    info->hinst = nullptr;
    wcsncpy(info->szText, text.c_str(), std::size(info->szText) - 1);
    info->szText[std::size(info->szText) - 1] = L'\0';
    info->lpszText = info->szText;
  } else if (header->code == TTN_NEEDTEXTA) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    info->hinst = nullptr;
    strncpy(info->szText, ShortHelpText(command), std::size(info->szText) - 1);
    info->szText[std::size(info->szText) - 1] = '\0';
    info->lpszText = info->szText;
  }
}

// Every notification of the toolbar and its tool tip says which command is under the mouse
// (the toolbar's own id or 0 where there is none, which blanks the status bar). Painting
// notifications say nothing about the mouse: the tool tip's own paint right after its text
// request would otherwise wipe the long help it just put there.
LRESULT OnNotify(WPARAM wParam, NMHDR* header) {
  FillToolTip(header);
  if (header->code != static_cast<UINT>(NM_CUSTOMDRAW)) SetStatusText(LongHelpText(LOWORD(wParam)));
  return 0;
}

LRESULT OnMenuSelect(WPARAM wParam) {
  SetStatusText(LongHelpText(LOWORD(wParam)));
  return 0;
}

// Exit from the menu: the save question when the image is modified, and the exit question
// only when the save question was not asked (its answer already said to go on).
void OnExit(HWND frame) {
  const SaveQuestionOutcome saved = AskToSaveChanges();
  if (saved == SaveQuestionOutcome::kAbandon) return;
  if (saved == SaveQuestionOutcome::kNotAsked &&
      AskQuestion(frame, "Pixmutaを終了しますか？", MB_OKCANCEL) != IDOK) {
    return;
  }
  DestroyWindow(frame);
}

// A shortcut key pressed while a selection is dragged does nothing, as the menu cannot be
// reached then either; otherwise the view's own rules decide.
bool IsRefusedKey(WPARAM wParam) {
  constexpr WORD kFromAccelerator = 1;
  return HIWORD(wParam) == kFromAccelerator && ViewDragging();
}

LRESULT OnCommand(HWND frame, WPARAM wParam) {
  const int id = LOWORD(wParam);
  if (IsRefusedKey(wParam)) return 0;
  switch (id) {
    case IDM_EXIT: OnExit(frame); break;
    case IDM_ABOUT: ShowAboutBox(App().instance, frame); break;
    case IDM_FILTER_GUIDE: OpenFilterGuide(frame); break;
    case IDM_LANGUAGE_LIST: ShowLanguageList(App().instance, frame); break;
    default: SendMessageW(App().view, WM_COMMAND, static_cast<WPARAM>(id), 0); break;
  }
  return 0;
}

UINT ItemState(bool usable) { return MF_BYCOMMAND | (usable ? MF_ENABLED : MF_GRAYED); }

// 貼り付け is greyed while the clipboard holds no image, 元に戻す and やり直し while there is
// nothing to undo or redo. An accelerator asks for the pop-up too before it sends its
// command, so the state is never stale.
LRESULT OnInitMenuPopup(HMENU popup) {
  EnableMenuItem(popup, IDM_PASTE, ItemState(ClipboardHasImage()));
  EnableMenuItem(popup, IDM_UNDO, ItemState(ViewCanUndo()));
  EnableMenuItem(popup, IDM_REDO, ItemState(ViewCanRedo()));
  return 0;
}

// The run's texts come here, "変換しました" last: what can be undone changes with it.
void ShowRunTexts() {
  AppPostingWindows().ShowPostedTexts();
  UpdateUndoButton();
}

// The wheel and the keys go to the window with the focus, the frame: the view acts on them.
LRESULT HandToView(UINT message, WPARAM wParam, LPARAM lParam) {
  if (App().view) SendMessageW(App().view, message, wParam, lParam);
  return 0;
}

// The close box asks no exit question, but a modified image is not dropped unasked.
LRESULT OnClose(HWND frame) {
  if (AskToSaveChanges() != SaveQuestionOutcome::kAbandon) DestroyWindow(frame);
  return 0;
}

LRESULT OnDestroy(HWND frame) {
  RememberFramePlace(frame);
  ReleaseFrameDpi(frame);
  PostQuitMessage(0);
  return 0;
}

// The children are gone and the view has joined a running filter's worker. Texts it posted
// that the frame never showed would otherwise stay queued, and the queue posts its message
// only for the first text, so a frame made later would never be told of new ones. The
// dialogs it owned are gone too and have left their places in the settings: all are stored.
void OnNcDestroy() {
  AppPostingWindows().ShowPostedTexts();
  SaveAppSettings();
}

LRESULT FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate(frame, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_NOTIFY: return OnNotify(wParam, reinterpret_cast<NMHDR*>(lParam));
    case WM_MENUSELECT: return OnMenuSelect(wParam);
    case WM_COMMAND: return OnCommand(frame, wParam);
    case WM_INITMENUPOPUP: return OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
    case WM_DROPFILES: OpenDroppedFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN: return HandToView(message, wParam, lParam);
    case WM_CLOSE: return OnClose(frame);
    case WM_ENDSESSION:
      if (wParam) StoreSettingsAtSessionEnd(frame);
      return 0;
    case WM_DPICHANGED:
      FollowFrameDpi(frame, LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY: return OnDestroy(frame);
    case WM_NCDESTROY: OnNcDestroy(); return DefWindowProcW(frame, message, wParam, lParam);
    case kPostedStatusMessage: ShowRunTexts(); return 0;
    default: return DefWindowProcW(frame, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterFrameClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = kWindowClassStyle;
  windowClass.lpfnWndProc = GuardedWindowProc<FrameProc>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"icon1");
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(instance, L"icon1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = BackgroundBrush();
  windowClass.lpszMenuName = kMenuName;
  windowClass.lpszClassName = kFrameClass;
  // The class outlives a frame: a second start in one process finds it registered.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateFrameWindow(HINSTANCE instance, int show) {
  HWND frame = CreateWindowExW(WS_EX_LEFT, kFrameClass, kProgramName,
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!frame) return nullptr;
  ShowFrameAtRememberedPlace(frame, show);
  UpdateWindow(frame);
  return frame;
}

}  // namespace pixmuta::ui
