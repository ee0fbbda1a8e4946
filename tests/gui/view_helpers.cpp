#include "view_helpers.h"

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test {

HWND ViewWindow() { return ui::App().view; }

void OpenByPath(const std::filesystem::path& path) {
  ui::SetViewPath(path.wstring().c_str());
  Command(IDM_OPEN_PATH);
  Pump();
}

bool HasOpenImage() {
  const filter::DocumentState* document = ui::ViewDocument();
  return document && document->current && document->backup;
}

std::wstring OpenFailureHead(const char* message, const std::filesystem::path& path) {
  return Wide(message) + L"\n" + path.filename().wstring() + L": ";
}

bool BeginsWith(const std::wstring& text, const std::wstring& head) {
  return text.compare(0, head.size(), head) == 0;
}

// Reads the document without a null check, unlike HasOpenImage, so the view must already have one.
bool IsModified() { return ui::ViewDocument()->modified.load(); }

void RunViewFilter(const char* red, const char* green, const char* blue) {
  static filter::FilterCodes codes;
  char message[filter::kCompileMessageSize] = {};
  ASSERT_NE(0, filter::CompileFilter(ui::AppMachine(), {red, green, blue}, codes, message))
      << message;
  ASSERT_TRUE(ui::ViewRunner()->Start(codes));
  // Waiting here also keeps the static codes from being compiled over while a run still reads
  // them.
  ASSERT_TRUE(PumpUntil([] { return !ui::ViewDocument()->running.load(); }));
  Pump();
}

bool ViewMenuChecked(int subMenu, int position) {
  HMENU menu = GetSubMenu(GetSubMenu(GetMenu(ui::App().frame), 2), subMenu);
  return (GetMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED) != 0;
}

int CheckedZoomPosition() {
  int checked = -1;
  for (int i = 0; i < 13; ++i) {
    if (!ViewMenuChecked(0, i)) continue;
    // A second check mark makes the answer -1, so a menu that fails to clear the old mark is
    // noticed.
    if (checked != -1) return -1;
    checked = i;
  }
  return checked;
}

COLORREF BackgroundColour() { return GetSysColor(4); }  // the brush value 5 is index 4 + 1

// Tells positions apart only below 16 each way: 16 * 16 = 256 wraps to 0.
Rgb PositionColour(int x, int y) { return Rgb{std::uint8_t(x * 16), std::uint8_t(y * 16), 200}; }

}  // namespace pixmuta::gui_test

namespace pixmuta::gui_test {

Rgb GridColour(int x, int y) { return Rgb{std::uint8_t(x), std::uint8_t(y), 77}; }

void OpenTestImage(const AppSession& session, int width, int height,
                   const std::function<Rgb(int x, int y)>& colour) {
  const std::filesystem::path path = session.dir() / "test.bmp";
  WriteTestBmp(path, width, height, colour);
  OpenByPath(path);
  ASSERT_TRUE(HasOpenImage());
}

void Drag(HWND window, int fromX, int fromY, int toX, int toY) {
  MouseDown(window, fromX, fromY);
  MouseMove(window, (fromX + toX) / 2, (fromY + toY) / 2, true);
  MouseMove(window, toX, toY, true);
  MouseUp(window, toX, toY);
  Pump();
}

}  // namespace pixmuta::gui_test
