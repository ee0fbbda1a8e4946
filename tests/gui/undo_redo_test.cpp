// Undo and Redo as a person uses them: runs and a paste stepped back and forth with the keys
// and the menu, 元に戻す and やり直し greyed when there is nothing to do, Stop's restore, and the
// frame's shortcuts from the filter and histogram dialogs while their edit boxes keep theirs.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filter_dialog_helpers.h"
#include "frame_helpers.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

HWND View() { return ui::App().view; }

// Runs the filter from the dialog and waits for its end.
void RunFromDialog(const Expressions& texts) {
  ShowFilterDialog();
  TypeExpressions(texts);
  Click(IDOK);
  ASSERT_TRUE(WaitForRunEnd());
}

// Ctrl and the keys, typed into whatever has the focus, then the messages they cause.
void Type(const std::vector<WORD>& keys) {
  TypeChord(keys);
  PumpUntil([] { return false; }, 200);
}

// What the 編集 menu shows for 元に戻す and やり直し, opened with Alt+E as a person opens it.
struct EditMenuState {
  bool shown = false;
  bool undo = false;
  bool redo = false;
};

EditMenuState* seenState = nullptr;

void CALLBACK ReadShownMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup) || !seenState) return;
  const HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  const auto usable = [menu](int id) {
    return (GetMenuState(menu, UINT(id), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  };
  seenState->undo = usable(IDM_UNDO);
  seenState->redo = usable(IDM_REDO);
  seenState->shown = true;
  KillTimer(nullptr, timer);
  EndMenu();
}

EditMenuState OpenEditMenu() {
  EditMenuState state;
  seenState = &state;
  FocusFrame();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, ReadShownMenu);
  TypeChord({VK_MENU, 'E'});
  PumpUntil([&] { return state.shown; }, 5000);
  KillTimer(nullptr, timer);
  seenState = nullptr;
  Pump();
  return state;
}

bool UndoButtonEnabled() {
  return SendMessageW(ui::App().toolbar, TB_ISBUTTONENABLED, IDM_UNDO, 0) != 0;
}

// The image as the document holds it and as the view shows it, at a few pixels.
void ExpectShown(const ImagePixels& expected, const char* step) {
  SCOPED_TRACE(step);
  const ImagePixels pixels = CurrentImagePixels();
  ASSERT_EQ(pixels.width, expected.width);
  EXPECT_EQ(pixels.pixels, expected.pixels);
  for (const POINT p : {POINT{0, 0}, POINT{3, 2}, POINT{7, 5}})
    EXPECT_EQ(expected.at(p.x, p.y), ToRgb(WindowPixel(View(), p.x, p.y))) << p.x << "," << p.y;
}

struct UndoKeys {
  std::vector<WORD> undo;
  std::vector<WORD> redo;
};

class UndoRedoKeys : public ::testing::TestWithParam<UndoKeys> {};

TEST_P(UndoRedoKeys, StepThroughSeveralRunsInOrder) {
  AppSession session;
  OpenTestImage(session, 8, 6, Colourful);
  std::vector<ImagePixels> states = {CurrentImagePixels()};
  RunFromDialog({L"255-r", L"g", L"b"});
  states.push_back(CurrentImagePixels());
  RunFromDialog({L"r", L"0", L"b"});
  states.push_back(CurrentImagePixels());
  RunFromDialog({L"b", L"r", L"g"});
  states.push_back(CurrentImagePixels());

  FocusFrame();
  for (int i = 3; i > 0; --i) {
    Type(GetParam().undo);
    ExpectShown(states[std::size_t(i - 1)], "undo");
  }
  Type(GetParam().undo);  // nothing more
  ExpectShown(states[0], "one undo too many");
  for (int i = 1; i <= 3; ++i) {
    Type(GetParam().redo);
    ExpectShown(states[std::size_t(i)], "redo");
  }
  Type(GetParam().redo);
  ExpectShown(states[3], "one redo too many");
  EXPECT_TRUE(Modified());
  EXPECT_EQ(FrameTitle(), L"Pixmuta - test.bmp [8×6] (100％)");
}

INSTANTIATE_TEST_SUITE_P(Keys, UndoRedoKeys,
                         ::testing::Values(UndoKeys{{VK_CONTROL, 'Z'}, {VK_CONTROL, 'Y'}},
                                           UndoKeys{{VK_CONTROL, 'U'},
                                                    {VK_CONTROL, VK_SHIFT, 'Z'}}));

TEST(UndoRedo, TheItemsAreGreyedWhenThereIsNothingToDo) {
  AppSession session;
  struct Expected {
    const char* step;
    bool undo, redo;
  };
  const auto expect = [](const Expected& e) {
    SCOPED_TRACE(e.step);
    const EditMenuState state = OpenEditMenu();
    ASSERT_TRUE(state.shown);
    EXPECT_EQ(state.undo, e.undo);
    EXPECT_EQ(state.redo, e.redo);
    EXPECT_EQ(UndoButtonEnabled(), e.undo);
  };
  expect({"no image", false, false});
  OpenTestImage(session, 8, 6, Colourful);
  expect({"opened", false, false});
  RunFromDialog({L"255-r", L"g", L"b"});
  expect({"after a run", true, false});
  Command(IDM_UNDO);
  Pump();
  expect({"undone", false, true});
  Command(IDM_REDO);
  Pump();
  expect({"redone", true, false});
  Command(IDM_UNDO);
  Pump();
  OpenTestImage(session, 5, 5, Colourful);
  expect({"another file opened", false, false});
}

TEST(UndoRedo, StopRestoresTheImageWithoutAStepOfItsOwn) {
  AppSession session;
  OpenTestImage(session, 200, 200, Colourful);
  const ImagePixels original = CurrentImagePixels();
  RunFromDialog({L"255-r", L"g", L"b"});
  const ImagePixels inverted = CurrentImagePixels();
  Command(IDM_UNDO);
  Pump();

  TypeExpressions({L"for(i=0, i<1000000, i++, 255-r)", L"g", L"b"});
  Click(IDOK);
  ASSERT_TRUE(PumpUntil([] { return Running(); }));
  EXPECT_FALSE(UndoButtonEnabled());
  Click(IDC_STOP);
  ASSERT_TRUE(
      PumpUntil([&] { return !Running() && CurrentImagePixels().pixels == original.pixels; }));
  const EditMenuState state = OpenEditMenu();
  EXPECT_FALSE(state.undo);  // the stopped run left nothing to undo
  EXPECT_TRUE(state.redo);   // and the run undone before is still there to redo
  FocusFrame();
  Type({VK_CONTROL, 'Y'});
  EXPECT_EQ(CurrentImagePixels().pixels, inverted.pixels);
}

TEST(UndoRedo, CtrlZAndCtrlYWorkFromTheFilterAndHistogramDialogs) {
  AppSession session;
  OpenTestImage(session, 8, 6, Colourful);
  const ImagePixels original = CurrentImagePixels();
  ShowFilterDialog();
  TypeExpressions({L"255-r", L"g", L"255-b"});
  // 実行 pressed with the mouse: the button has the focus afterwards.
  const HWND run = GetDlgItem(FilterDialog(), IDOK);
  SetForegroundWindow(FilterDialog());
  RECT button{};
  GetClientRect(run, &button);
  Click(run, POINT{button.right / 2, button.bottom / 2});
  ASSERT_TRUE(WaitForRunEnd());
  const ImagePixels filtered = CurrentImagePixels();
  ASSERT_NE(filtered.pixels, original.pixels);
  ASSERT_EQ(GetFocus(), run);

  Type({VK_CONTROL, 'Z'});
  EXPECT_EQ(CurrentImagePixels().pixels, original.pixels);
  Type({VK_CONTROL, 'Y'});
  EXPECT_EQ(CurrentImagePixels().pixels, filtered.pixels);
  EXPECT_EQ(GetActiveWindow(), FilterDialog());  // the keys did not move the focus

  // The histogram dialog, shown with Ctrl+H from the filter dialog.
  Type({VK_CONTROL, 'H'});
  const HWND histogram = ui::App().histogramDialog;
  ASSERT_TRUE(IsWindowVisible(histogram));
  SetForegroundWindow(histogram);
  SetFocus(GetDlgItem(histogram, IDC_CUMULATIVE));
  Pump();
  Type({VK_CONTROL, 'U'});
  EXPECT_EQ(CurrentImagePixels().pixels, original.pixels);
  Type({VK_CONTROL, VK_SHIFT, 'Z'});
  EXPECT_EQ(CurrentImagePixels().pixels, filtered.pixels);
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

TEST(UndoRedo, AnExpressionBoxKeepsCtrlZAndCtrlCForItsText) {
  AppSession session;
  OpenTestImage(session, 8, 6, Colourful);
  RunFromDialog({L"255-r", L"g", L"b"});
  const ImagePixels filtered = CurrentImagePixels();
  const HWND red = GetDlgItem(FilterDialog(), IDC_RED_EDIT);
  SetForegroundWindow(FilterDialog());
  SetFocus(red);
  SendMessageW(red, EM_SETSEL, 5, 5);
  Pump();
  Type({'9'});
  ASSERT_EQ(ControlText(FilterDialog(), IDC_RED_EDIT), L"255-r9");

  Type({VK_CONTROL, 'Z'});
  EXPECT_EQ(ControlText(FilterDialog(), IDC_RED_EDIT), L"255-r");  // the typing undone
  EXPECT_EQ(CurrentImagePixels().pixels, filtered.pixels);         // not the image

  SendMessageW(red, EM_SETSEL, 0, -1);
  Type({VK_CONTROL, 'C'});
  EXPECT_EQ(ClipboardText(), L"255-r");  // the text, not the image
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

  // The frame's other shortcuts still work from the box.
  Type({VK_CONTROL, 'U'});
  EXPECT_NE(CurrentImagePixels().pixels, filtered.pixels);
  Type({VK_CONTROL, 'H'});
  EXPECT_TRUE(IsWindowVisible(ui::App().histogramDialog));
}

// A 24-bit packed DIB of one colour on the clipboard, as another program puts it there.
void PutColourOnClipboard(int width, int height, Rgb colour) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> dib(40 + std::size_t(stride) * std::size_t(height), 0);
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = dib.data() + 40 + y * stride + x * 3;
      p[0] = colour.blue, p[1] = colour.green, p[2] = colour.red;
    }
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  ASSERT_NE(block, nullptr);
  std::memcpy(GlobalLock(block), dib.data(), dib.size());
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_DIB, block), nullptr);
  CloseClipboard();
}

TEST(UndoRedo, UndoingAPasteBringsBackTheImageAndItsName) {
  AppSession session;
  OpenTestImage(session, 8, 6, Colourful);
  RunFromDialog({L"255-r", L"g", L"b"});
  const ImagePixels filtered = CurrentImagePixels();
  const std::wstring title = FrameTitle();
  PutColourOnClipboard(5, 3, Rgb{10, 200, 30});
  BoxAnswers answers;
  answers.Push(IDNO);  // the save question: the filtered image is not saved
  FocusFrame();
  Type({VK_CONTROL, 'V'});
  ASSERT_TRUE(PumpUntil([] { return CurrentImagePixels().width == 5; }, 5000));
  const std::wstring pastedTitle = FrameTitle();
  ASSERT_NE(pastedTitle, title);

  Type({VK_CONTROL, 'Z'});
  ExpectShown(filtered, "the paste undone");
  EXPECT_EQ(FrameTitle(), title);
  Type({VK_CONTROL, 'Z'});  // the run before it
  EXPECT_NE(CurrentImagePixels().pixels, filtered.pixels);
  Type({VK_CONTROL, 'Y'});
  Type({VK_CONTROL, 'Y'});
  EXPECT_EQ(CurrentImagePixels().width, 5);
  EXPECT_EQ(CurrentImagePixels().at(4, 2), (Rgb{10, 200, 30}));
  EXPECT_EQ(FrameTitle(), pastedTitle);
}

}  // namespace
}  // namespace pixmuta::gui_test
