#include "gui_harness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <set>

#include "image/bmp_file.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "ui/win_text.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

// Set by Pump when it takes WM_QUIT off the queue, cleared when a session starts, and awaited when
// it ends.
bool quitReceived = false;

// The answer queued for the next box, and what is done with it once the box is ready.
struct Answer {
  // Tells which of the fields below counts: button, fileName or action. The other two are ignored.
  enum Kind { kButton, kFileName, kAction } kind = kButton;
  int button = IDCANCEL;
  std::wstring fileName;
  std::function<void(HWND)> action;
};

// Lives exactly as long as a BoxAnswers. An answer moves from answers to waiting when its box is
// activated, and out of waiting when the timer fires.
struct BoxState {
  std::deque<Answer> answers;
  std::vector<SeenBox> seen;
  std::set<HWND> handled;                        // boxes already answered (re-activations)
  std::vector<std::pair<HWND, Answer>> waiting;  // answered when the timer fires
};
// Null while no BoxAnswers exists; the hook and the timer callback test it before use.
BoxState* boxes = nullptr;

constexpr int kFileNameCombo = 0x47C;  // cmb13 of the Explorer-style dialog
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kMessageBoxText = 0xFFFF;
constexpr int kMessageBoxIcon = 0x0440;  // stc1

// Known by their controls: they take the focus while being created, before their handles
// are known.
bool IsModelessDialog(HWND window) {
  return GetDlgItem(window, IDC_FILTER_LIST) || GetDlgItem(window, IDC_GRAPH);
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// Which of the two controls exists depends on the dialog's template, so either one is enough.
bool IsFileDialog(HWND box) {
  return GetDlgItem(box, kFileNameCombo) || GetDlgItem(box, kFileNameEdit);
}

void CloseUnanswered(HWND box) {
  // Whichever of these the box has ends it; the rest find it gone.
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  // Posted, not sent: the hook calls this during activation, and the messages wait until the box's
  // loop runs. A Yes/No box, for example, has no Cancel and ends with this one.
  PostMessageW(box, WM_COMMAND, IDNO, 0);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

void Perform(HWND box, const Answer& answer) {
  // The box may have closed between its activation and the timer.
  if (!IsWindow(box)) return;
  switch (answer.kind) {
    case Answer::kButton: PostMessageW(box, WM_COMMAND, answer.button, 0); break;
    case Answer::kFileName: {
      HWND field = GetDlgItem(box, kFileNameCombo);
      if (!field) field = GetDlgItem(box, kFileNameEdit);
      // Sent, so the name is in the field before the OK posted next is handled.
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.fileName.c_str()));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      break;
    }
    // Runs inside the box's modal loop. Nothing else closes the box afterwards, so the action has
    // to see to that.
    case Answer::kAction: answer.action(box); break;
  }
}

void CALLBACK AnswerWaitingBoxes(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until it is killed. Doing this first makes it fire once, even if an answer
  // below pumps messages.
  KillTimer(nullptr, timer);
  if (!boxes) return;
  std::vector<std::pair<HWND, Answer>> waiting;
  // Emptied by a swap before the loop, because an action may open another box, and its hook call
  // would add to the vector being walked.
  waiting.swap(boxes->waiting);
  for (const auto& [box, answer] : waiting) Perform(box, answer);
}

BoxIcon IconOf(HWND box) {
  // Its own style, not IsWindowVisible: the box itself may not be showing yet.
  HWND control = GetDlgItem(box, kMessageBoxIcon);
  if (!control || !(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)) return BoxIcon::kNone;
  const HICON icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
  if (!icon) return BoxIcon::kNone;
  // The system's icons are shared: every load gives the same handle.
  const struct {
    const wchar_t* id;
    BoxIcon icon;
  } known[] = {{IDI_WARNING, BoxIcon::kWarning},
               {IDI_QUESTION, BoxIcon::kQuestion},
               {IDI_ERROR, BoxIcon::kError},
               {IDI_INFORMATION, BoxIcon::kInformation}};
  for (const auto& k : known) {
    if (LoadIconW(nullptr, k.id) == icon) return k.icon;
  }
  return BoxIcon::kOther;
}

// Collects the left edge and id of each visible push button. The button type is a number within
// the style and not a set of flags, so it is masked out and compared whole. Returning TRUE keeps
// the enumeration going.
BOOL CALLBACK AddButton(HWND child, LPARAM param) {
  auto& found = *reinterpret_cast<std::vector<std::pair<LONG, int>>*>(param);
  const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
  if (ClassName(child) == L"Button" && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) &&
      (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) {
    RECT r;
    GetWindowRect(child, &r);
    found.emplace_back(r.left, GetDlgCtrlID(child));
  }
  return TRUE;
}

std::vector<int> ButtonsOf(HWND box) {
  std::vector<std::pair<LONG, int>> found;
  EnumChildWindows(box, AddButton, reinterpret_cast<LPARAM>(&found));
  // Pairs sort by left edge first, so the ids come out as seen on the screen: {200, IDNO} and
  // {100, IDYES} give IDYES, IDNO.
  std::sort(found.begin(), found.end());
  std::vector<int> ids;
  for (const auto& [left, id] : found) ids.push_back(id);
  return ids;
}

void RecordBox(HWND box) {
  SeenBox seen;
  seen.caption = WindowText(box);
  if (HWND text = GetDlgItem(box, kMessageBoxText)) seen.text = WindowText(text);
  seen.fileDialog = IsFileDialog(box);
  // For a file dialog the icon and buttons keep their defaults; only its caption and any text are
  // recorded.
  if (!seen.fileDialog) {
    seen.icon = IconOf(box);
    seen.buttons = ButtonsOf(box);
  }
  Answer answer;
  if (boxes->answers.empty()) {
    seen.unexpected = true;
  } else {
    answer = std::move(boxes->answers.front());
    boxes->answers.pop_front();
  }
  // Recorded before the check for an unexpected box, so that seen() lists those boxes too.
  boxes->seen.push_back(seen);
  if (seen.unexpected) {
    ADD_FAILURE() << "unexpected box \"" << ui::SjisFromWide(seen.caption.c_str())
                  << "\": " << ui::SjisFromWide(seen.text.c_str());
    CloseUnanswered(box);
    return;
  }
  // The box is activated before its modal loop runs; answer it from that loop.
  boxes->waiting.emplace_back(box, std::move(answer));
  // With no window this is a timer of the thread, and whichever loop is dispatching runs its
  // callback, the box's modal loop included. Each box starts its own timer, and the first to fire
  // answers all that are waiting.
  SetTimer(nullptr, 0, 30, AnswerWaitingBoxes);
}

LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (boxes) {
    // #32770 is the system's class for dialogs and message boxes. The insertion comes last, so
    // only real boxes enter the set, and it fails for a box activated a second time, which would
    // otherwise use up another answer.
    if (code == HCBT_ACTIVATE && ClassName(window) == L"#32770" && !IsModelessDialog(window) &&
        boxes->handled.insert(window).second) {
      RecordBox(window);
    } else if (code == HCBT_DESTROYWND) {
      // Windows can give the handle to a later box, which would then pass for one already
      // answered.
      boxes->handled.erase(window);
    }
  } else if (code == HCBT_ACTIVATE && ClassName(window) == L"#32770" && !IsModelessDialog(window)) {
    // Nobody is answering: fail rather than wait for a person.
    ADD_FAILURE() << "a box opened with no BoxAnswers: \""
                  << ui::SjisFromWide(WindowText(window).c_str()) << "\"";
    CloseUnanswered(window);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Installed once for the thread, so that a box opening outside any BoxAnswers fails the test
// instead of hanging it.
void WatchBoxesFromNowOn() {
  // A static is initialised once, so later calls do nothing. The hook watches the thread that made
  // the first call.
  static HHOOK hook = SetWindowsHookExW(WH_CBT, WatchBoxes, nullptr, GetCurrentThreadId());
  (void)hook;
}

// The status bar's own procedure, while a StatusRecorder lives.
WNDPROC statusProc = nullptr;
std::vector<std::wstring>* statusTexts = nullptr;

LRESULT CALLBACK RecordStatus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low byte of wParam is the part of the bar and the next byte holds drawing flags, so only
  // texts for the first part are kept, however they are drawn. A null text is stored as empty,
  // since a string cannot be built from null.
  if (statusTexts && message == SB_SETTEXTW && LOBYTE(LOWORD(wParam)) == 0) {
    statusTexts->push_back(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
  }
  return CallWindowProcW(statusProc, window, message, wParam, lParam);
}

// Pixels are stored row by row, so (x, y) is at y * width + x: in a 3×2 image, (1, 1) has index 4.
// The sizes are widened before the multiplication, which could overflow an int.
ImagePixels PixelsOf(const image::ImageBuffer& image) {
  ImagePixels result;
  result.width = image::ImageWidth(image);
  result.height = image::ImageHeight(image);
  result.pixels.reserve(std::size_t(result.width) * std::size_t(result.height));
  for (int y = 0; y < result.height; ++y) {
    for (int x = 0; x < result.width; ++x)
      result.pixels.push_back(filter::testing::PixelAt(image, x, y));
  }
  return result;
}

}  // namespace

AppSession::AppSession(const std::wstring& commandLine,
                       const std::function<void(const AppSession&)>& beforeStart) {
  previousDir_ = fs::current_path();
  fs::current_path(dir_.path());
  const std::pair<const wchar_t*, std::optional<std::wstring>> variables[] = {
      {L"PIXMUTA_LIBRARY", std::nullopt}, {L"APPDATA", appData().wstring()}};
  for (const auto& [name, value] : variables) {
    previousVariables_.emplace_back(name, EnvironmentVariable(name));
    SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
  }
  if (beforeStart) beforeStart(*this);
  quitReceived = false;
  WatchBoxesFromNowOn();
  // Keep the real pointer off the windows, so that only the test's own mouse messages
  // reach them.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  if (!ui::StartApplication(GetModuleHandleW(nullptr), commandLine.c_str(), SW_SHOWNORMAL)) {
    ADD_FAILURE() << "the application did not start";
  }
  Pump();
}

AppSession::~AppSession() {
  // Whoever destroyed the frame, its quit message and anything posted to its windows are
  // taken off the queue here, not left for the next session.
  if (ui::App().frame && IsWindow(ui::App().frame)) DestroyWindow(ui::App().frame);
  PumpUntil([] { return quitReceived; }, 5000);
  ui::App() = ui::AppHandles{};
  std::error_code error;
  fs::current_path(previousDir_, error);
  for (const auto& [name, value] : previousVariables_) {
    SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
  }
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PeekMessageW hands over WM_QUIT like any other message. Going on after it lets the
      // messages behind it be handled too.
      quitReceived = true;
      continue;
    }
    ui::DispatchAppMessage(message);
  }
}

// Pumps, then tests, then looks at the clock, so even a limit of 0 gives one full round, and a
// condition met in the last round still counts. The limit can be overrun while a modal loop holds
// Pump.
bool PumpUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    // Wakes for new messages, or after 10 ms so that a condition depending only on time is tested
    // again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool QuitReceived() { return quitReceived; }

const char* BoxIconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kNone: return "no icon";
    case BoxIcon::kWarning: return "warning";
    case BoxIcon::kQuestion: return "question";
    case BoxIcon::kError: return "error";
    case BoxIcon::kInformation: return "information";
    case BoxIcon::kOther: return "another icon";
  }
  return "?";
}

// Sent, so it returns when the command is finished. If the command opens a modal box, that is
// after the box has closed, and its answer must be queued beforehand.
void Command(int id) { SendMessageW(ui::App().frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

BoxAnswers::BoxAnswers() {
  if (boxes) ADD_FAILURE() << "one BoxAnswers at a time";
  WatchBoxesFromNowOn();
  boxes = new BoxState;
}

BoxAnswers::~BoxAnswers() {
  // An answer left over means that a box the test expected never opened.
  if (!boxes->answers.empty()) {
    ADD_FAILURE() << boxes->answers.size() << " queued answer(s) found no box";
  }
  delete boxes;
  boxes = nullptr;
}

// Answers are used in the order they were pushed, whatever their kind, one per box.
void BoxAnswers::Push(int button) {
  Answer answer;
  answer.kind = Answer::kButton;
  answer.button = button;
  boxes->answers.push_back(std::move(answer));
}

void BoxAnswers::PushFileName(const fs::path& path) {
  Answer answer;
  answer.kind = Answer::kFileName;
  answer.fileName = path.wstring();
  boxes->answers.push_back(std::move(answer));
}

void BoxAnswers::PushAction(std::function<void(HWND)> action) {
  Answer answer;
  answer.kind = Answer::kAction;
  answer.action = std::move(action);
  boxes->answers.push_back(std::move(answer));
}

// The reference is valid only while this object lives, and the list grows as boxes open.
const std::vector<SeenBox>& BoxAnswers::seen() const { return boxes->seen; }

// An answer leaves the queue when its box is activated. Zero therefore means that each answer has
// met its box, not that the box has closed.
std::size_t BoxAnswers::pending() const { return boxes->answers.size(); }

StatusRecorder::StatusRecorder() {
  // Made before the procedure is replaced, so that the first message finds it.
  statusTexts = new std::vector<std::wstring>;
  statusProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      ui::App().statusBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordStatus)));
}

StatusRecorder::~StatusRecorder() {
  // The session may have ended first; then there is no window left to give its procedure back to.
  if (IsWindow(ui::App().statusBar)) {
    SetWindowLongPtrW(ui::App().statusBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(statusProc));
  }
  delete statusTexts;
  statusTexts = nullptr;
}

const std::vector<std::wstring>& StatusRecorder::texts() const { return *statusTexts; }

std::wstring StatusText() {
  HWND bar = ui::App().statusBar;
  // The low word is the length and the high word the drawing type. One more character is reserved
  // for the terminator, which the resize then removes.
  const LRESULT length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0));
  std::wstring text(std::size_t(length) + 1, L'\0');
  SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::size_t(length));
  return text;
}

std::wstring FrameTitle() { return WindowText(ui::App().frame); }

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(std::size_t(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(std::size_t(length));
  return text;
}

// A missing control reads as an empty text, just like a control that is empty.
std::wstring ControlText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

std::wstring Wide(const char* sjis) { return ui::WideFromSjis(sjis); }

COLORREF WindowPixel(HWND window, int x, int y) {
  // Carries out any pending painting first, so the pixel shows the window's current state. The
  // position is in client coordinates.
  UpdateWindow(window);
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

Rgb ToRgb(COLORREF colour) { return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

// Sent straight to the window in client coordinates, so the real pointer does not move and no
// other window can receive it.
void MouseDown(HWND window, int x, int y, bool right) {
  SendMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
               MAKELPARAM(x, y));
}

image::ImagePtr ScreenImage() {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  image::ImagePtr shot = image::NewImage24(width, height);
  if (!shot) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the image's rows are stored
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const int rows =
      GetDIBits(memory, bitmap, 0, UINT(height),
                shot->data() + image::PixelOffset(*shot, 0, height - 1), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rows == height ? std::move(shot) : nullptr;
}

void MouseMove(HWND window, int x, int y, bool leftHeld) {
  SendMessageW(window, WM_MOUSEMOVE, leftHeld ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

void MouseUp(HWND window, int x, int y, bool right) {
  SendMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A path that starts with / is taken to be a Unix one and goes through Wine's Z: drive, which
// stands for the root: /tmp/a.bmp becomes Z:\tmp\a.bmp. Other paths, the empty one included, come
// back unchanged.
fs::path WinePath(const fs::path& path) {
  const std::wstring text = path.wstring();
  if (!text.empty() && text[0] == L'/') {
    std::wstring windows = L"Z:" + text;
    for (wchar_t& c : windows) {
      if (c == L'/') c = L'\\';
    }
    return fs::path(windows);
  }
  return path;
}

fs::path SampleImage(const char* name) {
  return WinePath(fs::path(PIXMUTA_SOURCE_DIR) / "samples" / name);
}

void WriteTestBmp(const fs::path& path, int width, int height,
                  const std::function<Rgb(int x, int y)>& colour) {
  image::ImagePtr image = filter::testing::MakeImage(width, height, colour);
  if (!image::WriteBmp(path, *image)) ADD_FAILURE() << "could not write the test image";
}

// A file that cannot be opened gives a result without pixels and reports no failure itself, so the
// caller's comparison has to show it.
ImagePixels ReadImagePixels(const fs::path& path) {
  image::OpenedImage opened = image::OpenImageFile(path);
  if (!opened.image) return ImagePixels{};
  return PixelsOf(*opened.image);
}

ImagePixels CurrentImagePixels() {
  // There may be no document, or a document without an image; both give an empty result.
  filter::DocumentState* document = ui::ViewDocument();
  if (!document || !document->current) return ImagePixels{};
  return PixelsOf(*document->current);
}

}  // namespace pixmuta::gui_test
