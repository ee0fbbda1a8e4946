// The filter dialog's sizing border: made wider, its expression edits grow
// and its buttons follow the right edge; it never gets smaller than designed nor taller;
// hidden and shown again, and made anew, it keeps the size it was left at.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "remembered_helpers.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/filter_dialog_size.h"

namespace pixmuta::gui_test {
namespace {

HWND Dialog() { return ui::App().filterDialog; }

RECT WindowRectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// A control's rectangle in the dialog's client coordinates.
RECT ControlRect(int id) {
  RECT r = WindowRectOf(GetDlgItem(Dialog(), id));
  MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Resizes the dialog by dx and dy as the system's sizing loop does at each move of the
// mouse: the rectangle tracked, limited by WM_GETMINMAXINFO, then SetWindowPos. (The loop
// itself, driven by SendInput, never ends under Wine on a display without a window manager.)
void ResizeBy(int dx, int dy) {
  const RECT r = WindowRectOf(Dialog());
  const POINT grip{r.right - 2, r.bottom - 2};
  ASSERT_EQ(HTBOTTOMRIGHT, SendMessageW(Dialog(), WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)));
  MINMAXINFO limits = {};
  limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageW(Dialog(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  const int width = std::clamp(int(r.right - r.left + dx), int(limits.ptMinTrackSize.x),
                               int(limits.ptMaxTrackSize.x));
  const int height = std::clamp(int(r.bottom - r.top + dy), int(limits.ptMinTrackSize.y),
                                int(limits.ptMaxTrackSize.y));
  SetWindowPos(Dialog(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
}

// The pixels of the dialog's client rectangle r that are dark, as a border or a text is.
int DarkPixels(const RECT& r) {
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Rgb c = ToRgb(WindowPixel(Dialog(), x, y));
      if (c.red + c.green + c.blue < 3 * 100) ++dark;
    }
  return dark;
}

void ShowDialog() {
  Command(IDM_FILTER);
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Dialog()) != FALSE; }, 3000));
}

// Each test keeps its settings in a store of its own, so a size left by one run reaches the
// next through that store alone.
class FilterDialogSize : public RememberingTest {
 protected:
  void TearDown() override {
    ui::SetFilterDialogSize(std::nullopt);
    RememberingTest::TearDown();
  }
};

constexpr int kEdits[] = {IDC_RED_EDIT, IDC_GREEN_EDIT, IDC_BLUE_EDIT};
constexpr int kButtons[] = {IDOK, IDC_STOP, IDC_DEFAULT, IDC_SAVE};
constexpr int kHeld[] = {IDC_FILTER_LIST, IDC_PREVIEW};

TEST_F(FilterDialogSize, MadeWiderTheEditsGrowAndTheButtonsFollow) {
  AppSession session;
  ShowDialog();
  const RECT designed = WindowRectOf(Dialog());
  std::vector<RECT> before;
  for (int id : kEdits) before.push_back(ControlRect(id));
  for (int id : kButtons) before.push_back(ControlRect(id));
  for (int id : kHeld) before.push_back(ControlRect(id));

  constexpr int kGrowth = 160;
  ResizeBy(kGrowth, 60);
  const RECT grown = WindowRectOf(Dialog());
  ASSERT_EQ(Width(designed) + kGrowth, Width(grown));
  EXPECT_EQ(Height(designed), Height(grown));  // one-line edits: no taller
  std::size_t i = 0;
  for (int id : kEdits) {
    const RECT r = ControlRect(id);
    EXPECT_EQ(before[i].left, r.left) << id;
    EXPECT_EQ(Width(before[i]) + kGrowth, Width(r)) << id;
    ++i;
  }
  for (int id : kButtons) {
    const RECT r = ControlRect(id);
    EXPECT_EQ(before[i].left + kGrowth, r.left) << id;
    EXPECT_EQ(Width(before[i]), Width(r)) << id;
    EXPECT_EQ(before[i].top, r.top) << id;
    ++i;
  }
  for (int id : kHeld) {
    const RECT r = ControlRect(id);
    EXPECT_EQ(before[i].left, r.left) << id;
    EXPECT_EQ(Width(before[i]), Width(r)) << id;
    ++i;
  }
  // 実行 is drawn at its new place, and nothing of it is left at the old one.
  EXPECT_GT(DarkPixels(ControlRect(IDOK)), 10);
  EXPECT_EQ(0, DarkPixels(before[std::size(kEdits)]));

  // Smaller than designed is refused.
  ResizeBy(-kGrowth - 120, -40);
  EXPECT_EQ(Width(designed), Width(WindowRectOf(Dialog())));
  EXPECT_EQ(Height(designed), Height(WindowRectOf(Dialog())));
  EXPECT_EQ(Width(before[0]), Width(ControlRect(IDC_RED_EDIT)));
}

TEST_F(FilterDialogSize, HiddenAndMadeAnewItKeepsItsSize) {
  int width = 0;
  int editWidth = 0;
  {
    AppSession session;
    ShowDialog();
    ResizeBy(120, 0);
    width = Width(WindowRectOf(Dialog()));
    editWidth = Width(ControlRect(IDC_GREEN_EDIT));
    ASSERT_TRUE(ui::FilterDialogSize());
    EXPECT_EQ(width, ui::FilterDialogSize()->width);
    // Closed with Esc and shown again.
    SendMessageW(Dialog(), WM_COMMAND, IDCANCEL, 0);
    ASSERT_FALSE(IsWindowVisible(Dialog()));
    ShowDialog();
    EXPECT_EQ(width, Width(WindowRectOf(Dialog())));
  }
  // The next run of the program opens it at that size, laid out for it.
  const std::string stored = testing::ReadFileText(store());
  EXPECT_NE(stored.find("filter_dialog_size=" + std::to_string(width) + ","), std::string::npos)
      << stored;
  AppSession session;
  ShowDialog();
  EXPECT_EQ(width, Width(WindowRectOf(Dialog())));
  EXPECT_EQ(editWidth, Width(ControlRect(IDC_GREEN_EDIT)));
}

}  // namespace
}  // namespace pixmuta::gui_test
