// What the dialogs and message boxes show besides their working parts: every dialog's caption
// and control labels, each message box's icon and buttons, and the histogram's axis labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/filter_dialog_helpers.h"
#include "gui/gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/win_text.h"

namespace pixmuta::gui_test {
namespace {

// A labelled control: its id (-1 for the templates' unnamed statics), its text, and whether it
// is the default push button.
struct Label {
  int id;
  std::wstring text;
  bool isDefault;
  bool operator==(const Label& o) const {
    return id == o.id && text == o.text && isDefault == o.isDefault;
  }
};

// Writes the labels on one line for a failure message, marking the default button.
std::string Describe(const std::vector<Label>& labels) {
  std::string out;
  for (const Label& l : labels) {
    out += std::to_string(l.id) + " \"" + ui::SjisFromWide(l.text.c_str()) + "\"" +
           (l.isDefault ? " default" : "") + "; ";
  }
  return out;
}

// Callback for EnumChildWindows, with the vector to fill passed through param. Controls other than
// text statics and buttons are left out, but it still returns TRUE for them, since FALSE would end
// the enumeration early.
BOOL CALLBACK AddLabel(HWND control, LPARAM param) {
  auto& labels = *reinterpret_cast<std::vector<Label>*>(param);
  wchar_t kind[32] = {};
  GetClassNameW(control, kind, 32);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  // SS_LEFT, SS_CENTER and SS_RIGHT are types 0 to 2, so the first comparison takes all three;
  // SS_ICON is 3 and falls outside.
  const bool textStatic =
      std::wstring(kind) == L"Static" &&
      ((style & SS_TYPEMASK) <= SS_RIGHT || (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP);
  if (!textStatic && std::wstring(kind) != L"Button") return TRUE;
  int id = GetDlgCtrlID(control);
  // A template id of -1 comes back as the 16-bit value 0xFFFF; it is turned back into -1 to match
  // the expected lists.
  if (id == 0xFFFF) id = -1;
  // The class must be checked along with the style, because the low style bits mean different
  // things for each class: SS_CENTER and BS_DEFPUSHBUTTON are both 1, so a centred static would
  // otherwise pass for a default button.
  labels.push_back(
      Label{id, WindowText(control),
            (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && std::wstring(kind) == L"Button"});
  return TRUE;
}

// The dialog's labels in the order of its template.
std::vector<Label> LabelsOf(HWND dialog) {
  std::vector<Label> labels;
  // The enumeration finishes before the call returns, so passing the address of a local vector is
  // fine.
  EnumChildWindows(dialog, AddLabel, reinterpret_cast<LPARAM>(&labels));
  return labels;
}

void ExpectLabels(HWND dialog, const char* caption, const std::vector<Label>& expected) {
  EXPECT_EQ(WindowText(dialog), Wide(caption));
  const std::vector<Label> seen = LabelsOf(dialog);
  // Vector equality makes a missing, extra or reordered control fail as well as a wrong text, so
  // both lists are printed to show which it was.
  EXPECT_TRUE(seen == expected) << "seen: " << Describe(seen) << "\nwanted: " << Describe(expected);
}

TEST(DialogLabels, FilterDialog) {
  AppSession session;
  ExpectLabels(ui::App().filterDialog, "Pixmuta",
               {{-1, Wide("ﾌｨﾙﾀ名："), false},
                {-1, Wide("赤："), false},
                {-1, Wide("緑："), false},
                {-1, Wide("青："), false},
                {IDOK, Wide("実行"), true},
                {IDC_STOP, Wide("中止"), false},
                {IDC_DEFAULT, Wide("ﾃﾞﾌｫﾙﾄ"), false},
                {IDC_SAVE, Wide("保存"), false},
                {IDC_PREVIEW, Wide("ﾌﾟﾚﾋﾞｭｰ"), false},
                {-1, Wide("参照画像："), false},
                {IDC_REMOVE_REFERENCE, Wide("削除"), false}});
}

TEST(DialogLabels, HistogramDialog) {
  AppSession session;
  ExpectLabels(ui::App().histogramDialog, "ﾋｽﾄｸﾞﾗﾑ",
               {{IDCANCEL, Wide("非表示"), false},
                {IDC_HISTOGRAM_INFO, L"", false},
                {IDC_CUMULATIVE, Wide("累積表示"), false}});
  // A Label only tells default push buttons from the rest, so the check box kind is read from the
  // style itself.
  const LONG box = GetWindowLongW(GetDlgItem(ui::App().histogramDialog, IDC_CUMULATIVE), GWL_STYLE);
  EXPECT_EQ(box & BS_TYPEMASK, BS_AUTOCHECKBOX);
}

TEST(DialogLabels, NameDialog) {
  AppSession session;
  filter_dialog::ShowFilterDialog();
  BoxAnswers answers;
  // Queued before the click so that the action is ready when the name dialog opens.
  answers.PushAction([](HWND box) {
    ExpectLabels(
        box, "ﾌｨﾙﾀの保存",
        {{-1, Wide("ﾌｨﾙﾀ名："), false}, {IDOK, L"OK", true}, {IDCANCEL, Wide("ｷｬﾝｾﾙ"), false}});
    // Posting only queues the command, so the action does not wait for the dialog to close.
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  filter_dialog::Click(IDC_SAVE);
  // The label checks run inside the action. Without this wait, a dialog that never opened would
  // leave them unrun and the test would still pass.
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
}

TEST(DialogLabels, AboutBox) {
  AppSession session;
  BoxAnswers answers;
  answers.PushAction([](HWND box) {
    ExpectLabels(box, "ﾊﾞｰｼﾞｮﾝ情報",
                 {{-1, L"Pixmuta", false}, {-1, L"Version 1.2", false}, {IDOK, L"OK", true}});
    // The program's icon beside them.
    bool icon = false;
    // LabelsOf skips icon statics, so the children are walked directly. A control of type SS_ICON
    // counts only if it also returns an icon handle; an empty icon frame does not.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
          SendMessageW(child, STM_GETICON, 0, 0) != 0)
        icon = true;
    }
    EXPECT_TRUE(icon);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_ABOUT);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
}

// The box's caption, icon and buttons; its text when one is given.
void ExpectBox(const SeenBox& box, const char* caption, BoxIcon icon,
               const std::vector<int>& buttons, const char* text = nullptr) {
  EXPECT_EQ(box.caption, Wide(caption));
  if (text) {
    EXPECT_EQ(box.text, Wide(text));
  }
  // Applies even when no text is given, so a box whose wording the caller leaves open must still
  // say something.
  EXPECT_FALSE(box.text.empty());
  EXPECT_EQ(box.icon, icon) << BoxIconName(box.icon) << " instead of " << BoxIconName(icon);
  // The order of the buttons is compared too, not just which ones are present.
  EXPECT_EQ(box.buttons, buttons);
}

TEST(MessageBoxKind, ExitQuestionAsksWithOkAndCancel) {
  AppSession session;
  BoxAnswers answers;
  answers.PushCancel();
  Command(IDM_EXIT);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  ExpectBox(answers.seen()[0], "Pixmuta", BoxIcon::kQuestion, {IDOK, IDCANCEL},
            "Pixmutaを終了しますか？");
  // Cancel must leave the program running, so the frame window still has to exist.
  EXPECT_TRUE(IsWindow(ui::App().frame));
}

TEST(MessageBoxKind, SaveQuestionAsksWithYesNoAndCancel) {
  AppSession session;
  filter_dialog::OpenTestImage(session, 4, 3, filter_dialog::Colourful);
  filter_dialog::ShowFilterDialog();
  // The save question needs a changed image, so a filter that inverts each channel is run to its
  // end and Modified() is confirmed before the close command.
  filter_dialog::TypeExpressions({L"255-r", L"255-g", L"255-b"});
  filter_dialog::Click(IDOK);
  ASSERT_TRUE(filter_dialog::WaitForRunEnd());
  ASSERT_TRUE(filter_dialog::Modified());
  BoxAnswers answers;
  answers.PushCancel();
  Command(IDM_CLOSE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  ExpectBox(answers.seen()[0], "Pixmuta", BoxIcon::kQuestion, {IDYES, IDNO, IDCANCEL},
            "現在の画像を保存しますか？");
  EXPECT_NE(CurrentImagePixels().width, 0);  // Cancel keeps the image
}

TEST(MessageBoxKind, CompileErrorWarnsWithOk) {
  AppSession session;
  filter_dialog::OpenTestImage(session, 2, 2, filter_dialog::Colourful);
  filter_dialog::ShowFilterDialog();
  // Only the second expression is broken, by an unclosed parenthesis, so the message has to name
  // expression 2.
  filter_dialog::TypeExpressions({L"r", L"(", L"b"});
  BoxAnswers answers;
  answers.Push(IDOK);
  filter_dialog::Click(IDOK);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  ExpectBox(answers.seen()[0], "エラー", BoxIcon::kWarning, {IDOK});
  // A search by rfind from position 0 can match only at the start, so this tests the prefix and
  // leaves the compiler's own wording open.
  EXPECT_EQ(answers.seen()[0].text.rfind(Wide("式2："), 0), 0u);
}

TEST(MessageBoxKind, EmptyFilterNameWarnsWithOk) {
  AppSession session;
  filter_dialog::ShowFilterDialog();
  BoxAnswers answers;
  // The answers are used in order: this one presses OK in the name dialog without typing a name,
  // and the next one meets the warning that follows.
  answers.PushAction([](HWND nameDialog) { PostMessageW(nameDialog, WM_COMMAND, IDOK, 0); });
  answers.PushAction([](HWND box) {
    // The warning is owned by the name dialog, which is still open beneath it. OK is posted to the
    // warning first, then Cancel to the dialog, so that neither is left open at the end of the
    // test.
    HWND nameDialog = GetWindow(box, GW_OWNER);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    PostMessageW(nameDialog, WM_COMMAND, IDCANCEL, 0);
  });
  filter_dialog::Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 2u);
  // Entry 0 is the name dialog itself; the warning is entry 1.
  ExpectBox(answers.seen()[1], "エラー", BoxIcon::kWarning, {IDOK}, "フィルター名が空です");
}

TEST(MessageBoxKind, UnopenableFileWarnsWithOk) {
  AppSession session;
  const std::filesystem::path missing = session.dir() / "missing.bmp";
  BoxAnswers answers;
  answers.Push(IDOK);
  // The file is never created. Its path is set directly and then opened by command, so the only
  // box expected is the warning.
  ui::SetViewPath(missing.wstring().c_str());
  Command(IDM_OPEN_PATH);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  ExpectBox(answers.seen()[0], "エラー", BoxIcon::kWarning, {IDOK});
}

// The histogram's axis labels, "頻度" at (5, 7) and "濃度" at (282, 167), pixel for pixel as
// the graph's own default font and text colour draw them on its light grey.
TEST(HistogramAxisLabels, FrequencyAndLevelLabels) {
  testing::TempDir dir;
  const std::filesystem::path path = WinePath(dir.path() / "grey.bmp");
  // The session receives this path in its constructor, so the file is written first.
  WriteTestBmp(path, 4, 4, [](int, int) { return Rgb{100, 100, 100}; });
  AppSession session(path.wstring());
  Command(IDM_HISTOGRAM);
  HWND dialog = ui::App().histogramDialog;
  ASSERT_TRUE(PumpUntil([dialog] { return IsWindowVisible(dialog) != FALSE; }));
  Pump();
  HWND graph = GetDlgItem(dialog, IDC_GRAPH);
  // The comparison below reads pixels from the graph's window, so outstanding painting has to be
  // done by then.
  UpdateWindow(dialog);
  Pump();

  struct Case {
    const char* text;
    POINT at;
  };
  const Case cases[] = {{"頻度", {5, 7}}, {"濃度", {282, 167}}};
  HDC graphDc = GetDC(graph);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::wstring text = Wide(c.text);
    // The reference: the same text in a fresh DC's default font, on the graph's grey.
    HDC reference = CreateCompatibleDC(graphDc);
    SIZE size = {};
    GetTextExtentPoint32W(reference, text.c_str(), int(text.size()), &size);
    ASSERT_GT(size.cx, 0);
    // Made compatible with the graph's DC, not with reference: a new memory DC holds a 1x1
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(graphDc, size.cx, size.cy);
    const HGDIOBJ previous = SelectObject(reference, bitmap);
    RECT all = {0, 0, size.cx, size.cy};
    FillRect(reference, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // The default opaque mode would paint the DC's background colour behind the text and cover the
    // grey.
    SetBkMode(reference, TRANSPARENT);
    TextOutW(reference, 0, 0, text.c_str(), int(text.size()));
    int inked = 0, differing = 0;
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF wanted = GetPixel(reference, x, y);
        // LTGRAY_BRUSH paints 192 in each channel, so any other colour is part of the text.
        if (wanted != RGB(192, 192, 192)) ++inked;
        // The reference starts at 0, 0 and the label at c.at: for the second label, reference
        // pixel (3, 2) is compared with graph pixel (285, 169).
        if (GetPixel(graphDc, c.at.x + x, c.at.y + y) != wanted) ++differing;
      }
    }
    // Guards the next check, since a blank reference would match a graph that shows no label at
    // all.
    EXPECT_GT(inked, 20) << "the reference text drew nothing";
    EXPECT_EQ(differing, 0) << "of " << size.cx << "x" << size.cy << " pixels";
    // A bitmap must be out of the DC before it is deleted, so the original one is selected back
    // first.
    SelectObject(reference, previous);
    DeleteObject(bitmap);
    DeleteDC(reference);
  }
  ReleaseDC(graph, graphDc);
}

}  // namespace
}  // namespace pixmuta::gui_test
