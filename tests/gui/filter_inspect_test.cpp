// The pixel under the mouse looked at through the filter: with ﾌﾟﾚﾋﾞｭｰ on, the status bar
// shows the pixel's RGB, the three results before clamping and the filter's variables; the
// document, its machine and its title stay as they were, a long loop is cut short, and Run
// writes what the read-out said. A screenshot goes to PIXMUTA_GUI_SHOTS when it is set.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "filter/byte_clamp.h"
#include "filter/document_state.h"
#include "filter_dialog_helpers.h"
#include "image/wic_encode.h"
#include "ui/app.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

constexpr int kWidth = 60;
constexpr int kHeight = 40;
const image::SelectionRect kSelection{10, 5, 30, 20};

// Every value the machine holds, texts up to their terminator.
void ExpectSameMachine(const vm::Machine& expected, const vm::Machine& actual) {
  for (int i = 0; i < vm::kNumVarCount; ++i) {
    EXPECT_STREQ(actual.numVars[i].name, expected.numVars[i].name) << i;
    EXPECT_EQ(0, std::memcmp(&actual.numVars[i].value, &expected.numVars[i].value, 8))
        << expected.numVars[i].name;
  }
  for (int i = 0; i < vm::kStrVarCount; ++i) {
    EXPECT_STREQ(actual.strVars[i].name, expected.strVars[i].name) << i;
    EXPECT_STREQ(actual.strVars[i].value, expected.strVars[i].value) << i;
  }
  EXPECT_EQ(actual.numStackCount, expected.numStackCount);
  EXPECT_EQ(actual.strStackCount, expected.strStackCount);
  EXPECT_EQ(actual.randState, expected.randState);
  EXPECT_EQ(0, std::memcmp(actual.wf, expected.wf, sizeof actual.wf));
}

class FilterInspect : public ::testing::Test {
 protected:
  void SetUp() override {
    filter_dialog::OpenTestImage(session, kWidth, kHeight, Colourful);
    ui::ViewDocument()->selection = kSelection;
    ShowFilterDialog();
    SetFocus(GetDlgItem(FilterDialog(), IDC_PREVIEW));
  }

  void TurnPreviewOn() {
    if (IsDlgButtonChecked(FilterDialog(), IDC_PREVIEW) != BST_CHECKED) Click(IDC_PREVIEW);
    ASSERT_TRUE(ui::PreviewEnabled());
  }

  bool TypeAndWaitForPreview(const Expressions& texts) {
    const unsigned before = ui::ShownPreview();
    TypeExpressions(texts);
    return PumpUntil([&] { return ui::ShownPreview() != 0 && ui::ShownPreview() != before; });
  }

  // The mouse over image pixel (x, y): the view shows the image at 100 % from its corner.
  std::wstring HoverAt(int x, int y) {
    MouseMove(ViewWindow(), x, y);
    return StatusText();
  }

  AppSession session;
};

TEST_F(FilterInspect, ShowsInputsResultsAndVariablesAndRunWritesThem) {
  const auto machine = std::make_unique<vm::Machine>(ui::AppMachine());
  const std::vector<std::uint8_t> before = ui::ViewDocument()->current->bytes;
  const std::wstring title = FrameTitle();
  TurnPreviewOn();
  ASSERT_TRUE(TypeAndWaitForPreview({L"c=r*2", L"d=c-g", L"c+d+b"}));

  // Pixel (12, 6) is RGB(125, 127, 61): red 250, green 123, blue 434 before clamping.
  EXPECT_EQ(HoverAt(12, 6), Wide("X:12 Y:6  RGB(125,127,61) → 250, 123, 434  c=250 d=123"));
  EXPECT_EQ(HoverAt(20, 10), Wide("X:20 Y:10  RGB(205,207,101) → 410, 203, 714  c=410 d=203"));
  // Outside the selection the run leaves the pixel alone.
  EXPECT_EQ(HoverAt(2, 2), Wide("X:2 Y:2  RGB(25,47,15)  選択範囲外"));

  if (const char* folder = std::getenv("PIXMUTA_GUI_SHOTS"); folder && *folder) {
    HoverAt(12, 6);
    Pump();
    Sleep(200);
    Pump();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const image::ImagePtr shot = ScreenImage();
    ASSERT_NE(nullptr, shot);
    std::filesystem::create_directories(WinePath(folder));
    EXPECT_TRUE(image::WritePngFile(WinePath(folder) / "inspect.png", *shot));
  }

  // Nothing of the document was touched: its bytes, its title, its machine.
  EXPECT_TRUE(ui::ViewDocument()->current->bytes == before);
  EXPECT_EQ(FrameTitle(), title);
  EXPECT_FALSE(Modified());
  ExpectSameMachine(*machine, ui::AppMachine());

  // 実行 writes what the read-out said, clamped.
  BoxAnswers answers;
  Click(IDOK);
  ASSERT_TRUE(WaitForRunEnd());
  const Rgb written = CurrentImagePixels().at(12, 6);
  EXPECT_EQ(written.red, filter::Byte(250));
  EXPECT_EQ(written.green, filter::Byte(123));
  EXPECT_EQ(written.blue, filter::Byte(434));
}

TEST_F(FilterInspect, ANewPreviewUpdatesTheReadOutWhileTheMouseStaysStill) {
  TurnPreviewOn();
  ASSERT_TRUE(TypeAndWaitForPreview({L"c=r*2", L"g", L"b"}));
  POINT screen{12, 6};
  ClientToScreen(ViewWindow(), &screen);
  SetCursorPos(screen.x, screen.y);
  EXPECT_EQ(HoverAt(12, 6), Wide("X:12 Y:6  RGB(125,127,61) → 250, 127, 61  c=250"));
  // The user types on; the mouse has not moved.
  ASSERT_TRUE(TypeAndWaitForPreview({L"c=r+1", L"g", L"b"}));
  EXPECT_EQ(StatusText(), Wide("X:12 Y:6  RGB(125,127,61) → 126, 127, 61  c=126"));
}

TEST_F(FilterInspect, WithThePreviewOffTheReadOutIsThePixelAlone) {
  ASSERT_FALSE(ui::PreviewEnabled());
  TypeExpressions({L"c=r*2", L"g", L"b"});
  PumpUntil([] { return false; }, 400);
  EXPECT_EQ(HoverAt(12, 6), Wide("X:12 Y:6  RGB(125,127,61)"));
}

TEST_F(FilterInspect, FailuresAndAValueCarriedFromPixelToPixel) {
  TurnPreviewOn();
  ASSERT_TRUE(TypeAndWaitForPreview({L"R(x-13,y)", L"1/0", L"n=if(x==left&&y==top, 1, n+1)"}));
  // n counts the pixels of the selection up to (12, 6) in the run's order: the 21 of row 5,
  // then 3 of row 6.
  EXPECT_EQ(HoverAt(12, 6),
            Wide("X:12 Y:6  RGB(125,127,61) → 失敗, 失敗(除算オーバーフロー), 24  n=24"));
}

TEST_F(FilterInspect, ALongLoopIsCutShortAndTheViewAnswersAtOnce) {
  TurnPreviewOn();
  // Each evaluation of the red loop takes seconds before the step limit would end it.
  const std::wstring slow =
      L"for(i=0, 1, i++, strupr(strrev(\"" + std::wstring(190, L'a') + L"\")))";
  TypeExpressions({slow, L"g", L"b"});
  PumpUntil([] { return false; }, 500);  // the preview computation has started
  const auto start = std::chrono::steady_clock::now();
  const std::wstring text = HoverAt(12, 6);
  const auto took = std::chrono::steady_clock::now() - start;
  // i, the loop's variable, holds however far the loop got.
  const std::wstring shown =
      Wide("X:12 Y:6  RGB(125,127,61) → 失敗(実行を中止しました), 127, 61  i=");
  EXPECT_EQ(text.substr(0, shown.size()), shown);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3000);
}

}  // namespace
}  // namespace pixmuta::gui_test
