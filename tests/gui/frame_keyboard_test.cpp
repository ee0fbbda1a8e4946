// The keyboard: the accelerators Ctrl+F (which also brings a shown filter dialog forward),
// Ctrl+H, Ctrl+O, Ctrl+U, Ctrl+C, Ctrl+S and Ctrl+Shift+S, and the menu mnemonics. Ctrl+V, Ctrl+Z,
// Ctrl+Y, F1 and the view's keys have tests of their own.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"

namespace pixmuta::gui_test {
namespace {

// Pumps a little while, long enough for typed keys to have arrived and been handled.
void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

struct AcceleratorCase {
  std::vector<WORD> keys;
  int command;  // what the view receives; 0 for nothing
};

class Accelerators : public ::testing::TestWithParam<AcceleratorCase> {};

TEST_P(Accelerators, ReachTheViewAsTheirCommand) {
  AppSession session;
  FocusFrame();
  ViewCommandRecorder recorder;
  TypeChord(GetParam().keys);
  if (GetParam().command) {
    ASSERT_TRUE(PumpUntil([&] { return !recorder.commands().empty(); }, 3000));
    EXPECT_EQ(recorder.commands(), std::vector<int>{GetParam().command});
  } else {
    PumpFor(300);
    EXPECT_TRUE(recorder.commands().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, Accelerators,
                         ::testing::Values(AcceleratorCase{{VK_CONTROL, 'F'}, IDM_FILTER},
                                           AcceleratorCase{{VK_CONTROL, 'H'}, IDM_HISTOGRAM},
                                           // 元に戻す is greyed: nothing to undo yet
                                           AcceleratorCase{{VK_CONTROL, 'U'}, 0},
                                           AcceleratorCase{{VK_CONTROL, 'C'}, IDM_COPY},
                                           AcceleratorCase{{VK_CONTROL, 'S'}, IDM_SAVE},
                                           AcceleratorCase{{VK_CONTROL, VK_SHIFT, 'S'},
                                                           IDM_SAVE_AS},
                                           AcceleratorCase{{'C'}, 0}, AcceleratorCase{{'F'}, 0},
                                           AcceleratorCase{{VK_SHIFT, 'F'}, 0}));

TEST(Accelerators, CtrlFShowsTheFilterDialogAndCtrlHTheHistogram) {
  AppSession session;
  FocusFrame();
  TypeChord({VK_CONTROL, 'F'});
  EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(ui::App().filterDialog) != FALSE; }, 3000));
  FocusFrame();
  TypeChord({VK_CONTROL, 'H'});
  EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(ui::App().histogramDialog) != FALSE; }, 3000));
}

TEST(Accelerators, CtrlFOnAShownFilterDialogBringsItForwardAtItsFirstEdit) {
  AppSession session;
  const HWND dialog = ui::App().filterDialog;
  FocusFrame();
  TypeChord({VK_CONTROL, 'F'});
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(dialog) != FALSE; }, 3000));
  const HWND red = GetDlgItem(dialog, IDC_RED_EDIT);
  SetFocus(GetDlgItem(dialog, IDC_BLUE_EDIT));
  FocusFrame();
  ASSERT_EQ(GetActiveWindow(), ui::App().frame);
  TypeChord({VK_CONTROL, 'F'});
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == red; }, 3000));
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST(Accelerators, CtrlOAsksForAFileToOpen) {
  AppSession session;
  BoxAnswers answers;
  answers.PushCancel();
  FocusFrame();
  TypeChord({VK_CONTROL, 'O'});
  ASSERT_TRUE(PumpUntil([&] { return !answers.seen().empty(); }, 5000));
  EXPECT_TRUE(answers.seen()[0].fileDialog);
  EXPECT_EQ(FrameTitle(), L"Pixmuta");
}

// The frame's pop-up menus as they open, closed again as soon as one has shown.
WNDPROC frameProc = nullptr;
std::vector<HMENU>* openedMenus = nullptr;

LRESULT CALLBACK RecordPopups(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (openedMenus && message == WM_INITMENUPOPUP)
    openedMenus->push_back(reinterpret_cast<HMENU>(wParam));
  return CallWindowProcW(frameProc, window, message, wParam, lParam);
}

HWND shownPopup = nullptr;
HMENU shownMenu = nullptr;

void CALLBACK CloseShownMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return;
  shownPopup = popup;
  shownMenu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  KillTimer(nullptr, timer);
  EndMenu();
}

struct MnemonicCase {
  WORD key;
  int popup;  // position on the menu bar
};

class MenuMnemonics : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(MenuMnemonics, AltAndTheLetterOpenThePopup) {
  AppSession session;
  HWND frame = ui::App().frame;
  HMENU expected = GetSubMenu(GetMenu(frame), GetParam().popup);
  std::vector<HMENU> opened;
  openedMenus = &opened;
  frameProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPopups)));
  shownPopup = nullptr;
  shownMenu = nullptr;
  FocusFrame();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseShownMenu);
  TypeChord({VK_MENU, GetParam().key});
  const bool shown = PumpUntil([] { return shownPopup != nullptr; }, 5000);
  KillTimer(nullptr, timer);
  SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc));
  openedMenus = nullptr;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shownMenu, expected);
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), expected);
}

INSTANTIATE_TEST_SUITE_P(Letters, MenuMnemonics,
                         ::testing::Values(MnemonicCase{'F', 0}, MnemonicCase{'E', 1},
                                           MnemonicCase{'V', 2}, MnemonicCase{'H', 3}));

}  // namespace
}  // namespace pixmuta::gui_test
