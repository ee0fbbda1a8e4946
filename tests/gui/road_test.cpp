// The whole road a user walks: open an image, drag a selection, type a filter, run it, look
// at the result, undo, run again, save, close.
#include <gtest/gtest.h>

#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

Rgb Original(int x, int y) {
  return Rgb{std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t(100 + x + y)};
}

bool InsideSelection(int x, int y) { return x >= 10 && x <= 19 && y >= 5 && y <= 14; }

HWND FilterDialog() { return ui::App().filterDialog; }

void TypeExpressions(const wchar_t* red, const wchar_t* green, const wchar_t* blue) {
  SetDlgItemTextW(FilterDialog(), IDC_RED_EDIT, red);
  SetDlgItemTextW(FilterDialog(), IDC_GREEN_EDIT, green);
  SetDlgItemTextW(FilterDialog(), IDC_BLUE_EDIT, blue);
}

void Press(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool Running() { return ui::ViewDocument() && ui::ViewDocument()->running.load(); }

bool WaitForRunEnd() {
  return PumpUntil([] { return !Running(); }, 30000);
}

// Drags from image pixel (x1, y1) to (x2, y2) at 100 % with no scrolling.
void DragSelection(int x1, int y1, int x2, int y2) {
  HWND view = ui::App().view;
  MouseDown(view, x1, y1);
  MouseMove(view, (x1 + x2) / 2, (y1 + y2) / 2, true);
  MouseMove(view, x2, y2, true);
  MouseUp(view, x2, y2);
  Pump();
}

class Road : public ::testing::Test {
 protected:
  Road() { WriteTestBmp(input_.path() / "road.bmp", kWidth, kHeight, Original); }
  fs::path Input() const { return input_.path() / "road.bmp"; }

  testing::TempDir input_;
};

TEST_F(Road, OpenSelectFilterUndoSaveClose) {
  AppSession session(Input().wstring());
  BoxAnswers answers;
  const std::wstring title = Wide("Pixmuta - road.bmp [40×30] (100％)");
  ASSERT_EQ(FrameTitle(), title);

  DragSelection(10, 5, 19, 14);
  EXPECT_EQ(StatusText(), Wide("(10,5)-(19,14)  ｸﾘｯﾌﾟ[10×10]"));

  Command(IDM_FILTER);
  Pump();
  ASSERT_TRUE(IsWindowVisible(FilterDialog()));
  TypeExpressions(L"255-r", L"g/2", L"x+y");
  {
    StatusRecorder status;
    Press(FilterDialog(), IDOK);
    ASSERT_TRUE(WaitForRunEnd());
    Pump();
    const std::vector<std::wstring>& texts = status.texts();
    ASSERT_FALSE(texts.empty());
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      EXPECT_EQ(texts[i].rfind(Wide("変換中 "), 0), 0u) << i;
    }
    EXPECT_EQ(texts.front(), Wide("変換中 0 ％"));
    EXPECT_EQ(texts[texts.size() - 2], Wide("変換中 100 ％"));
    EXPECT_EQ(texts.back(), Wide("変換しました"));
  }
  EXPECT_EQ(FrameTitle(), title);
  EXPECT_TRUE(ui::ViewDocument()->modified.load());

  const ImagePixels filtered = CurrentImagePixels();
  ASSERT_EQ(filtered.width, kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb before = Original(x, y);
      const Rgb expected = InsideSelection(x, y)
                               ? Rgb{std::uint8_t(255 - before.red), std::uint8_t(before.green / 2),
                                     std::uint8_t(x + y)}
                               : before;
      ASSERT_EQ(filtered.at(x, y), expected) << x << "," << y;
    }
  }
  // The view shows the result: one pixel inside the selection, one outside.
  EXPECT_EQ(ToRgb(WindowPixel(ui::App().view, 12, 7)), filtered.at(12, 7));
  EXPECT_EQ(ToRgb(WindowPixel(ui::App().view, 30, 20)), Original(30, 20));

  // Close asks first; Cancel keeps everything.
  answers.PushCancel();
  Command(IDM_CLOSE);
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, L"Pixmuta");
  EXPECT_EQ(answers.seen()[0].text, Wide("現在の画像を保存しますか？"));
  EXPECT_EQ(FrameTitle(), title);

  Command(IDM_UNDO);
  Pump();
  const ImagePixels undone = CurrentImagePixels();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(undone.at(x, y), Original(x, y)) << x << "," << y;
  }
  EXPECT_EQ(FrameTitle(), title);

  // Run again, then save through the real dialog and close without a question.
  Press(FilterDialog(), IDOK);
  ASSERT_TRUE(WaitForRunEnd());
  const fs::path saved = session.dir() / "saved.bmp";
  answers.PushFileName(saved);
  Command(IDM_SAVE_AS);
  ASSERT_EQ(answers.seen().size(), 2u);
  EXPECT_TRUE(answers.seen()[1].fileDialog);
  const ImagePixels written = ReadImagePixels(saved);
  ASSERT_EQ(written.width, kWidth);
  EXPECT_EQ(written.pixels, CurrentImagePixels().pixels);
  EXPECT_FALSE(ui::ViewDocument()->modified.load());

  Command(IDM_CLOSE);
  Pump();
  EXPECT_EQ(answers.seen().size(), 2u);
  EXPECT_EQ(FrameTitle(), L"Pixmuta");
  EXPECT_EQ(answers.pending(), 0u);
}

TEST_F(Road, ClosingTheProgramDuringALongRunExitsCleanly) {
  AppSession session(Input().wstring());
  Command(IDM_FILTER);
  // Millions of steps a pixel: far longer than the test waits.
  TypeExpressions(L"for(i=0, i<1000000, i++, 0), r", L"g", L"b");
  Press(FilterDialog(), IDOK);
  ASSERT_TRUE(Running());
  // The close box: the image is not modified, so no question; the worker is stopped and
  // joined before the images go.
  SendMessageW(ui::App().frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([] { return QuitReceived(); }, 10000));
  EXPECT_FALSE(IsWindow(ui::App().frame));
  EXPECT_EQ(ui::ViewDocument(), nullptr);
}

}  // namespace
}  // namespace pixmuta::gui_test
