// The filter dialog's preview over a real image: what the view paints while it is on, what
// it never touches, the cancelling of a computation by the next change, what drops it, a
// serial filter's preview against Run, and compile errors in the status bar with the part
// of the text selected, gone once the texts compile.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "filter/document_state.h"
#include "filter_dialog_helpers.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "ui/logic/view_geometry.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

constexpr int kWidth = 60;
constexpr int kHeight = 40;
// Columns 10..30 and rows 5..20, as the view keeps a dragged selection.
const image::SelectionRect kSelection{10, 5, 30, 20};

bool InSelection(int x, int y) { return x >= 10 && x <= 30 && y >= 5 && y <= 20; }

// A filter whose every pixel takes far longer than any test waits.
const Expressions kEndless = {L"for(i=0, i<100000000, i++, 0)", L"g", L"b"};

// One evaluation of its red loop runs for many seconds before the step limit would end it.
const Expressions kLongEvaluation = {
    L"for(i=0, 1, i++, \"" + std::wstring(200, L'a') + L"\"-\"a\")", L"g", L"b"};

Rgb Inverted(Rgb c) {
  return Rgb{std::uint8_t(255 - c.red), std::uint8_t(255 - c.green), std::uint8_t(255 - c.blue)};
}

// What the view shows at image pixel (x, y), at 100 % from the top-left corner.
Rgb Painted(int x, int y) { return ToRgb(WindowPixel(ViewWindow(), x, y)); }

// The document's bytes, title and flag, which a preview never changes.
struct Untouched {
  std::vector<std::uint8_t> current;
  std::vector<std::uint8_t> backup;
  std::wstring title;
  bool modified = false;

  static Untouched Now() {
    const filter::DocumentState& document = *ui::ViewDocument();
    return Untouched{document.current->bytes, document.backup->bytes, FrameTitle(),
                     document.modified.load()};
  }
  void ExpectSame() const {
    const Untouched now = Now();
    EXPECT_TRUE(now.current == current) << "the current image changed";
    EXPECT_TRUE(now.backup == backup) << "the backup changed";
    EXPECT_EQ(now.title, title);
    EXPECT_EQ(now.modified, modified);
  }
};

class FilterPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    filter_dialog::OpenTestImage(session, kWidth, kHeight, Colourful);
    image = CurrentImagePixels();
    ui::ViewDocument()->selection = kSelection;
    ShowFilterDialog();
    // The user has just clicked the box: the focus is there, not in an edit.
    SetFocus(GetDlgItem(FilterDialog(), IDC_PREVIEW));
  }

  void TurnPreview(bool on) {
    if ((IsDlgButtonChecked(FilterDialog(), IDC_PREVIEW) == BST_CHECKED) != on) Click(IDC_PREVIEW);
    ASSERT_EQ(ui::PreviewEnabled(), on);
  }

  // Types texts and waits until a preview is painted.
  bool TypeAndWaitForPreview(const Expressions& texts) {
    const unsigned before = ui::ShownPreview();
    TypeExpressions(texts);
    return PumpUntil([&] { return ui::ShownPreview() != 0 && ui::ShownPreview() != before; });
  }

  // Every third pixel of the image as the view shows it, against expected; the dotted
  // outline of the selection, drawn over the pixels, is left out.
  void ExpectPainted(const std::function<Rgb(int x, int y)>& expected) {
    const image::SelectionRect s = ui::ViewDocument()->selection;
    const int left = std::min(s.x1, s.x2), right = std::max(s.x1, s.x2);
    const int top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2);
    for (int y = 0; y < kHeight; y += 3) {
      for (int x = 0; x < kWidth; x += 3) {
        const bool onOutline = ((x == left || x == right) && y >= top && y <= bottom) ||
                               ((y == top || y == bottom) && x >= left && x <= right);
        if (onOutline) continue;
        ASSERT_EQ(Painted(x, y), expected(x, y)) << "pixel " << x << "," << y;
      }
    }
  }
  void ExpectImagePainted() {
    ExpectPainted([&](int x, int y) { return image.at(x, y); });
  }

  AppSession session;
  ImagePixels image;
};

TEST_F(FilterPreview, OffAtStartAndTypingPaintsNothingThen) {
  EXPECT_EQ(IsDlgButtonChecked(FilterDialog(), IDC_PREVIEW), BST_UNCHECKED);
  EXPECT_FALSE(ui::PreviewEnabled());
  TypeExpressions({L"255-r", L"255-g", L"255-b"});
  PumpUntil([] { return false; }, 600);
  EXPECT_EQ(ui::ShownPreview(), 0u);
  ExpectImagePainted();
}

TEST_F(FilterPreview, PaintsTheSelectionFilteredAndTouchesNoByteOfTheDocument) {
  const Untouched before = Untouched::Now();
  BoxAnswers answers;  // none expected
  TurnPreview(true);
  ASSERT_TRUE(TypeAndWaitForPreview({L"255-r", L"255-g", L"255-b"}));
  ExpectPainted(
      [&](int x, int y) { return InSelection(x, y) ? Inverted(image.at(x, y)) : image.at(x, y); });
  before.ExpectSame();
  EXPECT_EQ(CurrentImagePixels().pixels, image.pixels);

  // Another text: the preview follows it.
  ASSERT_TRUE(TypeAndWaitForPreview({L"x", L"y", L"left+top"}));
  ExpectPainted([&](int x, int y) {
    return InSelection(x, y) ? Rgb{std::uint8_t(x), std::uint8_t(y), 15} : image.at(x, y);
  });
  // A new selection is previewed too.
  ui::ViewDocument()->selection = image::SelectionRect{0, 0, 5, 5};
  const unsigned shown = ui::ShownPreview();
  ui::PreviewChanged(ui::PreviewChange::kView);
  ASSERT_TRUE(PumpUntil([&] { return ui::ShownPreview() != shown && ui::ShownPreview() != 0; }));
  ExpectPainted([&](int x, int y) {
    return x <= 5 && y <= 5 ? Rgb{std::uint8_t(x), std::uint8_t(y), 0} : image.at(x, y);
  });
  before.ExpectSame();
}

TEST_F(FilterPreview, ASecondChangeCancelsTheComputationUnderWay) {
  TurnPreview(true);
  TypeExpressions(kEndless);
  // The pause passes and the endless computation starts; then the user types again.
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(ui::ShownPreview(), 0u);
  ASSERT_TRUE(TypeAndWaitForPreview({L"0", L"0", L"255"}));
  const unsigned last = ui::ShownPreview();
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(ui::ShownPreview(), last);
  ExpectPainted([&](int x, int y) { return InSelection(x, y) ? Rgb{0, 0, 255} : image.at(x, y); });
}

TEST_F(FilterPreview, TypingCancelsALongEvaluationAtOnce) {
  TurnPreview(true);
  TypeExpressions(kLongEvaluation);
  PumpUntil([] { return false; }, 500);  // the pause has passed; the evaluations are under way
  EXPECT_EQ(ui::ShownPreview(), 0u);
  const auto typed = std::chrono::steady_clock::now();
  ASSERT_TRUE(TypeAndWaitForPreview({L"0", L"0", L"255"}));
  // The pause, the new computation and the paint, not the seconds of the old evaluation.
  const auto took = std::chrono::steady_clock::now() - typed;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3000);
  ExpectPainted([&](int x, int y) { return InSelection(x, y) ? Rgb{0, 0, 255} : image.at(x, y); });
}

struct DropCase {
  const char* name;
  std::function<void()> act;
};

class FilterPreviewDrop : public FilterPreview, public ::testing::WithParamInterface<int> {};

TEST_P(FilterPreviewDrop, DropsThePreviewAndShowsTheImageAgain) {
  BoxAnswers answers;
  const std::vector<DropCase> cases = {
      {"the box turned off", [&] { TurnPreview(false); }},
      {"Run",
       [&] {
         Click(IDOK);
         ASSERT_TRUE(WaitForRunEnd());
         image = CurrentImagePixels();  // the run's result, which the view shows now
       }},
      {"Undo",
       [&] {
         Command(IDM_UNDO);
         Pump();
       }},
      {"hiding the dialog",
       [&] {
         // the close box of its caption
         SendMessageW(FilterDialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
         Pump();
         ASSERT_FALSE(IsWindowVisible(FilterDialog()));
       }},
      {"Close",
       [&] {
         answers.Push(IDNO);  // nothing to save
         Command(IDM_CLOSE);
         Pump();
       }},
  };
  const DropCase& c = cases[std::size_t(GetParam())];
  SCOPED_TRACE(c.name);
  if (std::string(c.name) == "Undo" || std::string(c.name) == "Close") {
    // an earlier run to undo, and a modified image to close
    TypeExpressions({L"r/2", L"g/2", L"b/2"});
    Click(IDOK);
    ASSERT_TRUE(WaitForRunEnd());
    image = CurrentImagePixels();
  }
  TurnPreview(true);
  ASSERT_TRUE(TypeAndWaitForPreview({L"255-r", L"255-g", L"255-b"}));
  ASSERT_FALSE(Painted(15, 10) == image.at(15, 10));
  const ImagePixels beforeUndo = image;
  c.act();
  EXPECT_EQ(ui::ShownPreview(), 0u);
  if (std::string(c.name) == "Close") {
    EXPECT_EQ(CurrentImagePixels().width, 0);
    EXPECT_EQ(Painted(15, 10), ToRgb(BackgroundColour()));
  } else if (std::string(c.name) == "Undo") {
    image = CurrentImagePixels();
    EXPECT_NE(image.pixels, beforeUndo.pixels);
    ExpectImagePainted();
  } else {
    ExpectImagePainted();
  }
  // Nothing comes back by itself.
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(ui::ShownPreview(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EachWay, FilterPreviewDrop, ::testing::Range(0, 5));

TEST_F(FilterPreview, ASerialFilterIsPreviewedAsRunWillGiveIt) {
  TurnPreview(true);
  StatusRecorder status;
  // Random numbers make the pixels depend on the order they are evaluated in.
  ASSERT_TRUE(TypeAndWaitForPreview({L"rand()*255", L"g", L"255-b"}));
  // Inside the dotted outline.
  std::vector<Rgb> previewed;
  for (int y = 6; y <= 19; ++y) {
    for (int x = 11; x <= 29; ++x) previewed.push_back(Painted(x, y));
  }
  const std::vector<std::wstring>& texts = status.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(std::find(texts.begin(), texts.end(), Wide("ﾌﾟﾚﾋﾞｭｰ中 0 ％")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), Wide("ﾌﾟﾚﾋﾞｭｰ中 100 ％")), texts.end());
  EXPECT_EQ(StatusText(), L"");

  Click(IDOK);
  ASSERT_TRUE(WaitForRunEnd());
  const ImagePixels run = CurrentImagePixels();
  std::size_t i = 0;
  for (int y = 6; y <= 19; ++y) {
    for (int x = 11; x <= 29; ++x) {
      ASSERT_EQ(previewed[i++], run.at(x, y)) << "pixel " << x << "," << y;
    }
  }
}

// A colour that tells every position of an image up to 4096 pixels each way apart.
Rgb Position(int x, int y) {
  return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) * 16 + (y >> 8))};
}

int HorizontalPosition() {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  GetScrollInfo(ViewWindow(), SB_HORZ, &info);
  return info.nPos;
}

TEST(FilterPreviewView, ComputesWhatComesIntoViewAfterAScrollOrAZoom) {
  AppSession session;
  filter_dialog::OpenTestImage(session, 1500, 1200, Position);
  ShowFilterDialog();
  SetFocus(GetDlgItem(FilterDialog(), IDC_PREVIEW));
  Click(IDC_PREVIEW);
  TypeExpressions({L"255-r", L"255-g", L"255-b"});
  ASSERT_TRUE(PumpUntil([] { return ui::ShownPreview() != 0; }));
  RECT client;
  GetClientRect(ViewWindow(), &client);
  ASSERT_LT(client.right, 1500);
  const int lastX = client.right - 5;
  EXPECT_EQ(Painted(5, 5), Inverted(Position(5, 5)));
  EXPECT_EQ(Painted(lastX, 5), Inverted(Position(lastX, 5)));

  // Half a page on: the columns that come into view are computed after the pause.
  unsigned shown = ui::ShownPreview();
  SendMessageW(ViewWindow(), WM_HSCROLL, SB_PAGEDOWN, 0);
  const int hPos = HorizontalPosition();
  ASSERT_GT(hPos, 0);
  ASSERT_TRUE(PumpUntil([&] { return ui::ShownPreview() != shown && ui::ShownPreview() != 0; }));
  EXPECT_EQ(Painted(5, 5), Inverted(Position(hPos + 5, 5)));
  EXPECT_EQ(Painted(lastX, 5), Inverted(Position(hPos + lastX, 5)));

  // 200 %: each image pixel covers two view pixels.
  shown = ui::ShownPreview();
  Command(IDM_ZOOM_FIRST + 5);
  Pump();
  ASSERT_TRUE(PumpUntil([&] { return ui::ShownPreview() != shown && ui::ShownPreview() != 0; }));
  const int at200 = HorizontalPosition();
  EXPECT_EQ(Painted(lastX, 5), Inverted(Position(ui::ToImage(lastX, at200, 200, false), 2)));
  EXPECT_EQ(Painted(1, 1), Inverted(Position(ui::ToImage(1, at200, 200, false), 0)));
}

// Macros that each call the one before three times: nn12 needs 177,147 replacements, far
// beyond what a compile makes. The preview and Run, both compiling on this thread, refuse
// the call at once and leave the window working.
TEST_F(FilterPreview, ACallOfTooDeeplyNestedMacrosIsRefusedAtOnce) {
  std::wstring defines[2];
  for (int k = 1; k <= 12; ++k) {
    const std::wstring name = L"nn" + std::to_wstring(k);
    const std::wstring before = L"nn" + std::to_wstring(k - 1);
    const std::wstring body = k == 1 ? L"$1" : before + L"(" + before + L"(" + before + L"($1)))";
    std::wstring& text = defines[k <= 6 ? 0 : 1];
    text += (text.empty() ? L"" : L",") + (L"defunc(\"" + name + L"\",\"" + body + L"\")");
  }
  {
    BoxAnswers none;
    TypeExpressions({defines[0], defines[1], L"b"});
    Click(IDOK);
    ASSERT_TRUE(WaitForRunEnd());
  }
  const HWND red = GetDlgItem(FilterDialog(), IDC_RED_EDIT);
  const std::string message = "式1：マクロ関数の展開回数が多すぎます";
  BoxAnswers answers;
  TurnPreview(true);
  TypeExpressions({L"r+nn12(g)", L"g", L"b"});
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == Wide(message.c_str()); })) << StatusText();
  DWORD first = 0, end = 0;
  SendMessageW(red, EM_GETSEL, WPARAM(&first), LPARAM(&end));
  EXPECT_EQ(int(first), 2);  // the call nn12(g)
  EXPECT_EQ(int(end), 9);

  answers.Push(IDOK);
  Click(IDOK);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, Wide(message.c_str()));
  EXPECT_FALSE(Running());

  // The next filter previews as ever.
  ASSERT_TRUE(TypeAndWaitForPreview({L"255-r", L"255-g", L"255-b"}));
}

struct ErrorCase {
  int channel;
  const wchar_t* text;
  const char* message;  // the status text
  int first, end;       // the characters selected
};

class FilterPreviewError : public FilterPreview, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FilterPreviewError, ShowsInTheStatusBarAndSelectsThePartItNames) {
  const ErrorCase& c = GetParam();
  const int edits[3] = {IDC_RED_EDIT, IDC_GREEN_EDIT, IDC_BLUE_EDIT};
  const HWND edit = GetDlgItem(FilterDialog(), edits[c.channel]);
  BoxAnswers answers;
  TurnPreview(true);
  ASSERT_TRUE(TypeAndWaitForPreview({L"255-r", L"255-g", L"255-b"}));
  Expressions texts = {L"r", L"g", L"b"};
  texts[std::size_t(c.channel)] = c.text;
  TypeExpressions(texts);
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == Wide(c.message); })) << StatusText();
  EXPECT_TRUE(answers.seen().empty());
  DWORD first = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, WPARAM(&first), LPARAM(&end));
  EXPECT_EQ(int(first), c.first);
  EXPECT_EQ(int(end), c.end);
  // A failed compile shows the image, not an older preview.
  EXPECT_EQ(ui::ShownPreview(), 0u);
  ExpectImagePainted();

  // Run: the message box, then the edit has the focus with the part selected.
  SetFocus(GetDlgItem(FilterDialog(), IDC_PREVIEW));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  answers.Push(IDOK);
  Click(IDOK);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, Wide(c.message));
  EXPECT_EQ(GetFocus(), edit);
  SendMessageW(edit, EM_GETSEL, WPARAM(&first), LPARAM(&end));
  EXPECT_EQ(int(first), c.first);
  EXPECT_EQ(int(end), c.end);
  EXPECT_FALSE(Running());
}

TEST_P(FilterPreviewError, GoesOnceAllThreeCompile) {
  const ErrorCase& c = GetParam();
  // The pointer rests on the dialog, as it does while the user types there.
  RECT dialog = {};
  GetWindowRect(FilterDialog(), &dialog);
  SetCursorPos((dialog.left + dialog.right) / 2, (dialog.top + dialog.bottom) / 2);
  Pump();
  TurnPreview(true);
  Expressions texts = {L"255-r", L"255-g", L"255-b"};
  texts[std::size_t(c.channel)] = c.text;
  TypeExpressions(texts);
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == Wide(c.message); })) << StatusText();

  ASSERT_TRUE(TypeAndWaitForPreview({L"255-r", L"255-g", L"255-b"}));
  EXPECT_EQ(StatusText(), L"");
  ExpectPainted(
      [&](int x, int y) { return InSelection(x, y) ? Inverted(image.at(x, y)) : image.at(x, y); });
}

INSTANTIATE_TEST_SUITE_P(
    EachChannel, FilterPreviewError,
    ::testing::Values(ErrorCase{0, L"r + nosuch", "式1：名前 nosuch が存在しません", 4, 10},
                      ErrorCase{1, L"(g * 2", "式2：()が合いません", 0, 6},
                      ErrorCase{2, L"\"あい\" + b", "式3：オペレータ + が処理できません", 5, 6}));

}  // namespace
}  // namespace pixmuta::gui_test
