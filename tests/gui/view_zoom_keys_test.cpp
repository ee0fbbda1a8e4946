// ｳｨﾝﾄﾞｳに合わせる and the zoom keys: Ctrl+plus and Ctrl+minus (on either keyboard's key, with
// or without Shift, and on the keypad) step the zoom about the middle of the view, Ctrl+0
// goes back to 100 %.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_helpers.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

const int kPercents[] = {10, 25, 50, 75, 100, 200, 300, 400, 500, 800, 1000, 1200, 1600};

Rgb BothColour(int x, int y) {
  return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) | (y >> 8) << 4)};
}

Rgb Plain(int, int) { return Rgb{200, 40, 90}; }

// The zoom level the title shows: "... (P％)".
int TitlePercent() {
  const std::wstring title = FrameTitle();
  const std::size_t open = title.rfind(L'(');
  if (open == std::wstring::npos) return 0;
  return std::stoi(title.substr(open + 1));
}

bool HasBar(int style) { return (GetWindowLongPtrW(ViewWindow(), GWL_STYLE) & style) != 0; }

RECT ViewClient() {
  RECT client;
  GetClientRect(ViewWindow(), &client);
  return client;
}

TEST(ViewFit, TheMenuItemSitsUnderTheZoomLevelsWithTheZoomKeys) {
  AppSession session;
  HMENU view = GetSubMenu(GetMenu(ui::App().frame), 2);
  const struct {
    int id;
    const char* label;
  } items[] = {
      {IDM_ZOOM_FIT, "ｳｨﾝﾄﾞｳに合わせる(&W)"},
      {IDM_ZOOM_IN, "拡大(&I)\tCtrl++"},
      {IDM_ZOOM_OUT, "縮小(&O)\tCtrl+-"},
      {IDM_ZOOM_ACTUAL, "実際のｻｲｽﾞ(&A)\tCtrl+0"},
  };
  for (const auto& item : items) {
    wchar_t label[64] = {};
    GetMenuStringW(view, item.id, label, 64, MF_BYCOMMAND);
    EXPECT_EQ(Wide(item.label), std::wstring(label));
  }
  // The zoom levels and the cursors stay the first two sub-menus.
  EXPECT_NE(GetSubMenu(view, 0), nullptr);
  EXPECT_NE(GetSubMenu(view, 1), nullptr);
}

TEST(ViewFit, TheItemsSayWhatTheyDoInTheStatusBar) {
  AppSession session;
  const struct {
    int id;
    const char* help;
  } items[] = {
      {IDM_ZOOM_FIT, "画像全体がｳｨﾝﾄﾞｳに収まる倍率で表示"},
      {IDM_ZOOM_IN, "1段階拡大"},
      {IDM_ZOOM_OUT, "1段階縮小"},
      {IDM_ZOOM_ACTUAL, "100 %で表示"},
  };
  for (const auto& item : items) {
    SendMessageW(ui::App().frame, WM_MENUSELECT, MAKEWPARAM(item.id, MF_HILITE),
                 reinterpret_cast<LPARAM>(GetMenu(ui::App().frame)));
    EXPECT_EQ(Wide(item.help), StatusText());
  }
}

struct FitCase {
  const char* what;
  int width, height;
  int startIndex;  // the zoom level before the fit
};

class ViewFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewFit, ShowsTheWholeImageAtTheLargestLevelThatFits) {
  AppSession session;
  MoveWindow(ui::App().frame, 0, 0, 640, 480, TRUE);
  OpenTestImage(session, GetParam().width, GetParam().height, Plain);
  Command(IDM_ZOOM_FIRST + GetParam().startIndex);
  Pump();
  Command(IDM_ZOOM_FIT);
  Pump();

  const int percent = TitlePercent();
  EXPECT_EQ(kPercents[CheckedZoomPosition()], percent);
  const int zoomedW = percent * GetParam().width / 100;
  const int zoomedH = percent * GetParam().height / 100;
  const RECT client = ViewClient();
  // All of it is shown, with no scroll bar: its last pixel in the view, the background past it.
  EXPECT_FALSE(HasBar(WS_HSCROLL));
  EXPECT_FALSE(HasBar(WS_VSCROLL));
  ASSERT_LE(zoomedW, client.right);
  ASSERT_LE(zoomedH, client.bottom);
  EXPECT_EQ(Plain(0, 0), ToRgb(WindowPixel(ViewWindow(), zoomedW - 1, zoomedH - 1)));
  if (zoomedW < client.right) {
    EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), zoomedW, 0));
  }
  if (zoomedH < client.bottom) {
    EXPECT_EQ(BackgroundColour(), WindowPixel(ViewWindow(), 0, zoomedH));
  }
  // The next level would not fit.
  const int position = CheckedZoomPosition();
  if (position < 12) {
    const int next = kPercents[position + 1];
    EXPECT_TRUE(next * GetParam().width / 100 > client.right ||
                next * GetParam().height / 100 > client.bottom);
  }
}

INSTANTIATE_TEST_SUITE_P(Images, ViewFit,
                         ::testing::Values(FitCase{"a photo larger than the view", 2000, 1500, 4},
                                           FitCase{"a tall one", 300, 2600, 4},
                                           FitCase{"an icon, magnified", 24, 20, 4},
                                           FitCase{"from 800 %, both bars shown", 600, 400, 9}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::to_string(info.index);
                         });

TEST(ViewFit, JustTheViewsSizeKeeps100Percent) {
  AppSession session;
  MoveWindow(ui::App().frame, 0, 0, 640, 480, TRUE);
  Pump();
  const RECT client = ViewClient();
  OpenTestImage(session, client.right, client.bottom, Plain);
  Command(IDM_ZOOM_FIRST + 9);
  Pump();
  ASSERT_TRUE(HasBar(WS_HSCROLL));
  Command(IDM_ZOOM_FIT);
  Pump();
  EXPECT_EQ(100, TitlePercent());
  EXPECT_FALSE(HasBar(WS_HSCROLL));
  EXPECT_FALSE(HasBar(WS_VSCROLL));
}

struct KeyCase {
  std::vector<WORD> keys;
  int fromIndex, toPercent;
};

class ViewZoomKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ViewZoomKeys, StepTheZoom) {
  AppSession session;
  OpenTestImage(session, 64, 48, BothColour);
  Command(IDM_ZOOM_FIRST + GetParam().fromIndex);
  Pump();
  FocusFrame();
  TypeChord(GetParam().keys);
  EXPECT_TRUE(PumpUntil([] { return TitlePercent() == GetParam().toPercent; }, 3000))
      << TitlePercent();
  EXPECT_EQ(GetParam().toPercent, kPercents[CheckedZoomPosition()]);
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewZoomKeys,
                         ::testing::Values(KeyCase{{VK_CONTROL, VK_OEM_PLUS}, 4, 200},
                                           KeyCase{{VK_CONTROL, VK_SHIFT, VK_OEM_PLUS}, 4, 200},
                                           KeyCase{{VK_CONTROL, VK_ADD}, 4, 200},
                                           KeyCase{{VK_CONTROL, VK_OEM_MINUS}, 4, 75},
                                           KeyCase{{VK_CONTROL, VK_SHIFT, VK_OEM_MINUS}, 4, 75},
                                           KeyCase{{VK_CONTROL, VK_SUBTRACT}, 4, 75},
                                           KeyCase{{VK_CONTROL, VK_OEM_PLUS}, 12, 1600},
                                           KeyCase{{VK_CONTROL, VK_OEM_MINUS}, 0, 10},
                                           KeyCase{{VK_CONTROL, '0'}, 7, 100},
                                           KeyCase{{VK_CONTROL, VK_NUMPAD0}, 1, 100},
                                           // Without Ctrl the keys are not the zoom's.
                                           KeyCase{{VK_OEM_PLUS}, 4, 100}, KeyCase{{'0'}, 6, 300}));

TEST(ViewZoomKeys, KeepTheMiddleOfTheViewInTheMiddle) {
  AppSession session;
  OpenTestImage(session, 1500, 1200, BothColour);
  const RECT client = ViewClient();
  const int x = client.right / 2, y = client.bottom / 2;
  ASSERT_EQ(BothColour(x, y), ToRgb(WindowPixel(ViewWindow(), x, y)));
  FocusFrame();
  const struct {
    std::vector<WORD> keys;
    int percent;
  } steps[] = {
      {{VK_CONTROL, VK_OEM_PLUS}, 200},
      {{VK_CONTROL, VK_ADD}, 300},
      {{VK_CONTROL, VK_OEM_MINUS}, 200},
      {{VK_CONTROL, '0'}, 100},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.percent);
    TypeChord(step.keys);
    ASSERT_TRUE(PumpUntil([&] { return TitlePercent() == step.percent; }, 3000));
    // The pixel in the middle of the view is the one that was there at first.
    EXPECT_EQ(BothColour(x, y), ToRgb(WindowPixel(ViewWindow(), x, y)));
  }
  EXPECT_EQ(0, GetScrollPos(ViewWindow(), SB_HORZ));
  EXPECT_EQ(0, GetScrollPos(ViewWindow(), SB_VERT));
}

TEST(ViewZoomKeys, NothingWithoutAnImage) {
  AppSession session;
  FocusFrame();
  TypeChord({VK_CONTROL, VK_OEM_PLUS});
  Command(IDM_ZOOM_FIT);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(L"Pixmuta", FrameTitle());
}

}  // namespace
}  // namespace pixmuta::gui_test
