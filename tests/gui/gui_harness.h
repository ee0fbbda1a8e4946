#pragma once
// The GUI tests' harness: the real application started in-process, its messages pumped,
// its message boxes and file dialogs recorded and answered, and its windows read back by
// title, text and pixel.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filter/test_image.h"
#include "image/image_buffer.h"
#include "support/temp_dir.h"

namespace pixmuta::gui_test {

using filter::testing::Rgb;

// The application from start-up to a frame destroyed without questions. The current folder
// is a fresh temporary folder for the session's lifetime, so pixmuta.ini is the test's own;
// PIXMUTA_LIBRARY is unset and APPDATA is the folder appData() (not made), so that no
// other filter library is found. beforeStart, when given, is called with dir() before the
// program starts.
class AppSession {
 public:
  explicit AppSession(const std::wstring& commandLine = L"",
                      const std::function<void(const AppSession&)>& beforeStart = nullptr);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path appData() const { return dir_ / "AppData"; }

 private:
  testing::TempDir dir_;
  std::filesystem::path previousDir_;
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> previousVariables_;
};

// Handles every waiting message of this thread through the application's own dispatch.
void Pump();
// Pumps until done() holds or ms milliseconds have passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int ms = 10000);
// True once the quit message has been pumped since the session began: the frame is gone.
bool QuitReceived();

// WM_COMMAND to the frame with the id alone, as a menu choice sends it.
void Command(int id);

// The icon a message box shows.
enum class BoxIcon { kNone, kWarning, kQuestion, kError, kInformation, kOther };
const char* BoxIconName(BoxIcon icon);

// What a message box or dialog showed when it opened.
struct SeenBox {
  std::wstring caption;
  std::wstring text;              // a message box's text; empty for other dialogs
  bool fileDialog = false;        // the standard open or save dialog
  bool unexpected = false;        // nobody had queued an answer for it
  BoxIcon icon = BoxIcon::kNone;  // a message box's icon
  std::vector<int> buttons;       // the ids of its visible push buttons, left to right
};

// Records every message box and modal dialog that opens on this thread (not the two
// modeless dialogs) and answers each with the next queued answer. A box without an answer
// is closed (Cancel, No or OK, whichever it has) and fails the test; answers left over at
// destruction fail it too. One at a time.
class BoxAnswers {
 public:
  BoxAnswers();
  ~BoxAnswers();
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;

  void Push(int button);  // IDOK, IDYES, IDNO, IDCANCEL ...
  void PushCancel() { Push(IDCANCEL); }
  // Types the path into the file dialog's name field, then presses OK.
  void PushFileName(const std::filesystem::path& path);
  // Anything else: called with the dialog once it is ready (fill an edit, press OK ...).
  void PushAction(std::function<void(HWND dialog)> action);

  const std::vector<SeenBox>& seen() const;
  std::size_t pending() const;  // answers not used yet
};

// Records every text the status bar is given, in order, while it lives.
class StatusRecorder {
 public:
  StatusRecorder();
  ~StatusRecorder();
  StatusRecorder(const StatusRecorder&) = delete;
  StatusRecorder& operator=(const StatusRecorder&) = delete;
  const std::vector<std::wstring>& texts() const;
};

std::wstring StatusText();
std::wstring FrameTitle();
std::wstring WindowText(HWND window);
std::wstring ControlText(HWND dialog, int id);
// UTF-16 of a Shift-JIS literal of the sources, for comparing with what windows show.
std::wstring Wide(const char* sjis);

// The colour of a client pixel as the screen shows it, after the window has painted.
COLORREF WindowPixel(HWND window, int x, int y);
Rgb ToRgb(COLORREF colour);

// The whole screen as a 24-bit image, or nullptr.
image::ImagePtr ScreenImage();

// Mouse messages with client coordinates, as the window receives them.
void MouseDown(HWND window, int x, int y, bool right = false);
void MouseMove(HWND window, int x, int y, bool leftHeld = false);
void MouseUp(HWND window, int x, int y, bool right = false);

// A path the program can open whatever the current folder's drive (Unix paths of the
// source tree become Z: paths under Wine).
std::filesystem::path WinePath(const std::filesystem::path& path);
std::filesystem::path SampleImage(const char* name);

// Writes a 24-bit BMP whose pixel (x, y) is colour(x, y).
void WriteTestBmp(const std::filesystem::path& path, int width, int height,
                  const std::function<Rgb(int x, int y)>& colour);

// The pixels of an image file (any format the program opens), row by row from the top;
// width 0 when it does not open.
struct ImagePixels {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const {
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
};
ImagePixels ReadImagePixels(const std::filesystem::path& path);
// The same for the current image of the open document (width 0 without one).
ImagePixels CurrentImagePixels();

}  // namespace pixmuta::gui_test
