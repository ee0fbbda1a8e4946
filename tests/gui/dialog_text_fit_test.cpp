// Every label, button and check box of every dialog shows its whole text: measured in the
// control's own font, it fits the control's rectangle (less what the control draws around it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/win_text.h"

namespace pixmuta::gui_test {
namespace {

// A push button's text keeps clear of its 2-pixel edges and the focus rectangle inside them.
constexpr int kPushButtonInset = 3;
// A check box's text starts after the box (13 pixels) and a gap of 4.
constexpr int kCheckBoxLead = 13 + 4;

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return name;
}

// The size the text takes in the control's font, every line whole (no wrapping).
SIZE TextSize(HWND control, const std::wstring& text, UINT flags) {
  HDC dc = GetDC(control);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  RECT r = {0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS | flags);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The room the control leaves its text; false for controls that show no text.
bool TextRoom(HWND control, SIZE& room, UINT& flags) {
  RECT client;
  GetClientRect(control, &client);
  room = SIZE{client.right, client.bottom};
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::wstring kind = ClassOf(control);
  if (kind == L"Static") {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
      case SS_SIMPLE:
      case SS_LEFTNOWORDWRAP: flags = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0; return true;
      default: return false;  // icons, frames, pictures
    }
  }
  if (kind == L"Button") {
    flags = 0;
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        room.cx -= 2 * kPushButtonInset;
        room.cy -= 2 * kPushButtonInset;
        return true;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: room.cx -= kCheckBoxLead; return true;
      default: return false;  // group boxes and owner-drawn buttons
    }
  }
  return false;
}

struct Checked {
  int controls = 0;                  // controls with a text that were measured
  std::vector<std::string> clipped;  // what did not fit, and by how much
};

BOOL CALLBACK CheckControl(HWND control, LPARAM param) {
  Checked& checked = *reinterpret_cast<Checked*>(param);
  SIZE room;
  UINT flags = 0;
  const std::wstring text = WindowText(control);
  if (text.empty() || !TextRoom(control, room, flags)) return TRUE;
  ++checked.controls;
  const SIZE size = TextSize(control, text, flags);
  if (size.cx > room.cx || size.cy > room.cy) {
    checked.clipped.push_back("\"" + ui::SjisFromWide(text.c_str()) + "\" needs " +
                              std::to_string(size.cx) + "x" + std::to_string(size.cy) + ", has " +
                              std::to_string(room.cx) + "x" + std::to_string(room.cy));
  }
  return TRUE;
}

// Measures every text control of the dialog; minimum is how many it has at least.
void ExpectTextsFit(HWND dialog, int minimum) {
  ASSERT_TRUE(IsWindow(dialog));
  Checked checked;
  EnumChildWindows(dialog, CheckControl, reinterpret_cast<LPARAM>(&checked));
  EXPECT_GE(checked.controls, minimum);
  for (const std::string& clipped : checked.clipped) ADD_FAILURE() << clipped;
}

void ShowAndPaint(int command, HWND dialog) {
  Command(command);
  ASSERT_TRUE(PumpUntil([dialog] { return IsWindowVisible(dialog) != FALSE; }));
  UpdateWindow(dialog);
  Pump();
}

TEST(DialogTextFit, FilterDialog) {
  AppSession session;
  ShowAndPaint(IDM_FILTER, ui::App().filterDialog);
  // ﾌｨﾙﾀ名：, 赤：, 緑：, 青：, 実行, 中止, ﾃﾞﾌｫﾙﾄ, 保存
  ExpectTextsFit(ui::App().filterDialog, 8);
}

TEST(DialogTextFit, HistogramDialogWithItsInformation) {
  // The information text has its widest figures: six-digit counts of a 1000 x 1000 image.
  testing::TempDir dir;
  const std::filesystem::path path = dir.path() / "big.bmp";
  WriteTestBmp(path, 1000, 1000, [](int x, int) {
    return Rgb{std::uint8_t(x % 2 ? 255 : 0), 255, 255};
  });
  AppSession session(WinePath(path).wstring());
  ASSERT_TRUE(PumpUntil([] { return CurrentImagePixels().width != 0; }));
  ShowAndPaint(IDM_HISTOGRAM, ui::App().histogramDialog);
  ASSERT_TRUE(PumpUntil(
      [] {
        return WindowText(GetDlgItem(ui::App().histogramDialog, IDC_HISTOGRAM_INFO))
                   .find(L"1000000") != std::wstring::npos;
      },
      5000))
      << ui::SjisFromWide(
             WindowText(GetDlgItem(ui::App().histogramDialog, IDC_HISTOGRAM_INFO)).c_str());
  // 非表示, 累積表示 and the information lines
  ExpectTextsFit(ui::App().histogramDialog, 3);
}

TEST(DialogTextFit, NameDialog) {
  AppSession session;
  ShowAndPaint(IDM_FILTER, ui::App().filterDialog);
  BoxAnswers answers;
  answers.PushAction([](HWND box) {
    // ﾌｨﾙﾀ名：, OK, ｷｬﾝｾﾙ
    ExpectTextsFit(box, 3);
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  SendMessageW(GetDlgItem(ui::App().filterDialog, IDC_SAVE), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
}

TEST(DialogTextFit, AboutBox) {
  AppSession session;
  BoxAnswers answers;
  answers.PushAction([](HWND box) {
    // Pixmuta, Version 1.2, OK
    ExpectTextsFit(box, 3);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_ABOUT);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
}

}  // namespace
}  // namespace pixmuta::gui_test
