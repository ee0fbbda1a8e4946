// The histogram dialog recounts when others change the image or the selection: the end of
// a selection drag, the end of a filter run and Undo ask it to repaint.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gui/gui_harness.h"
#include "resources/resource_ids.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test {
namespace {

std::wstring InfoText(int peak, int red, int green, int blue, int all) {
  char text[200];
  std::snprintf(text, sizeof text,
                " ﾋｽﾄｸﾞﾗﾑの情報\n\n 最頻値：%d\n\n 中央値\n     赤：%d\n     緑：%d\n     青：%d\n"
                "     全体：%d",
                peak, red, green, blue, all);
  return Wide(text);
}

HWND Dialog() { return ui::App().histogramDialog; }
std::wstring Info() { return ControlText(Dialog(), IDC_HISTOGRAM_INFO); }

void ShowHistogram() {
  Command(IDM_HISTOGRAM);
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Dialog()) != FALSE; }));
  Pump();
}

// At 100 % with nothing scrolled, client and image coordinates are the same.
void DragSelection(int x1, int y1, int x2, int y2) {
  HWND view = ui::App().view;
  MouseDown(view, x1, y1);
  MouseMove(view, x2, y2, true);
  MouseUp(view, x2, y2);
  Pump();
}

class HistogramRecountTest : public ::testing::Test {
 protected:
  testing::TempDir images_;
};

// Columns 0 and 1 at level 50, columns 2 and 3 at level 200.
TEST_F(HistogramRecountTest, CountsOnlyTheSelectionAfterADrag) {
  const std::filesystem::path file = WinePath(images_ / "halves.bmp");
  WriteTestBmp(file, 4, 2, [](int x, int) { return x < 2 ? Rgb{50, 50, 50} : Rgb{200, 200, 200}; });
  AppSession session(file.wstring());
  ShowHistogram();
  EXPECT_EQ(Info(), InfoText(4, 50, 50, 50, 50));

  DragSelection(3, 1, 2, 0);  // dragged up and to the left: the corners are ordered
  EXPECT_EQ(Info(), InfoText(4, 200, 200, 200, 200));

  DragSelection(1, 0, 3, 1);  // three columns: 2 at 50, 4 at 200
  EXPECT_EQ(Info(), InfoText(4, 200, 200, 200, 200));

  DragSelection(0, 0, 1, 1);
  EXPECT_EQ(Info(), InfoText(4, 50, 50, 50, 50));

  DragSelection(3, 0, 3, 1);  // one column wide: the whole image
  EXPECT_EQ(Info(), InfoText(4, 50, 50, 50, 50));
}

TEST_F(HistogramRecountTest, RecountsAfterAFilterRunAndAfterUndo) {
  const std::filesystem::path file = WinePath(images_ / "grey.bmp");
  WriteTestBmp(file, 2, 2, [](int, int) { return Rgb{100, 100, 100}; });
  AppSession session(file.wstring());
  ShowHistogram();
  EXPECT_EQ(Info(), InfoText(4, 100, 100, 100, 100));

  Command(IDM_FILTER);
  HWND filter = ui::App().filterDialog;
  ASSERT_TRUE(PumpUntil([filter] { return IsWindowVisible(filter) != FALSE; }));
  SetDlgItemTextW(filter, IDC_RED_EDIT, L"r+50");
  SetDlgItemTextW(filter, IDC_GREEN_EDIT, L"g");
  SetDlgItemTextW(filter, IDC_BLUE_EDIT, L"b");
  SendMessageW(GetDlgItem(filter, IDOK), BM_CLICK, 0, 0);
  // (150 + 100 + 100) / 3 = 116
  const std::wstring filtered = InfoText(4, 150, 100, 100, 116);
  EXPECT_TRUE(PumpUntil([&filtered] { return Info() == filtered; }));
  EXPECT_EQ(StatusText(), Wide("変換しました"));

  Command(IDM_UNDO);
  Pump();
  EXPECT_EQ(Info(), InfoText(4, 100, 100, 100, 100));
}

TEST_F(HistogramRecountTest, RecountsWhenAnotherImageIsOpened) {
  const std::filesystem::path first = WinePath(images_ / "first.bmp");
  const std::filesystem::path second = WinePath(images_ / "second.bmp");
  WriteTestBmp(first, 2, 2, [](int, int) { return Rgb{100, 100, 100}; });
  WriteTestBmp(second, 3, 1, [](int, int) { return Rgb{20, 40, 60}; });
  AppSession session(first.wstring());
  ShowHistogram();
  EXPECT_EQ(Info(), InfoText(4, 100, 100, 100, 100));

  BoxAnswers answers;
  answers.PushFileName(second);
  Command(IDM_OPEN);
  Pump();
  EXPECT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(Info(), InfoText(3, 20, 40, 60, 40));
}

}  // namespace
}  // namespace pixmuta::gui_test
