// The frame as it opens: its class, title and children, the toolbar, the menu, the layout
// and the help texts of the buttons and menu items.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"

namespace pixmuta::gui_test {
namespace {

// A name longer than 63 characters would be cut, not overrun the buffer, and a failed call leaves
// the zeroed buffer, so the result is then empty.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// GetWindowRect answers in screen coordinates. The null source window stands for the screen, and
// the RECT is passed as two POINTs, so both corners are mapped into the parent's client area in
// one call and can be compared with GetClientRect.
RECT ChildRect(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(FrameWindow, OpensAsTheProgramsWindowWithItsThreeChildren) {
  AppSession session;
  // A reference to the program's one set of handles. The session's destructor resets it in place,
  // so it is good only while the session lives.
  const ui::AppHandles& app = ui::App();
  ASSERT_TRUE(IsWindow(app.frame));
  EXPECT_EQ(ClassOf(app.frame), L"Pixmuta (1997)");
  EXPECT_EQ(FrameTitle(), L"Pixmuta");
  EXPECT_TRUE(IsWindowVisible(app.frame));
  const LONG_PTR style = GetWindowLongPtrW(app.frame, GWL_STYLE);
  // Compared with the whole mask because WS_OVERLAPPEDWINDOW is several bits: a test for nonzero
  // would pass with just one of them set.
  EXPECT_EQ(style & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);

  // The children must be reachable by control id as well as through the stored handles, and both
  // ways must lead to the same windows.
  EXPECT_EQ(GetDlgItem(app.frame, IDC_TOOLBAR), app.toolbar);
  EXPECT_EQ(GetDlgItem(app.frame, IDC_STATUSBAR), app.statusBar);
  EXPECT_EQ(GetDlgItem(app.frame, IDC_IMAGEVIEW), app.view);
  EXPECT_EQ(ClassOf(app.toolbar), TOOLBARCLASSNAMEW);
  EXPECT_EQ(ClassOf(app.statusBar), STATUSCLASSNAMEW);
  EXPECT_EQ(ClassOf(app.view), L"Pixmuta-client");
  EXPECT_TRUE(GetWindowLongPtrW(app.view, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  const LONG_PTR viewStyle = GetWindowLongPtrW(app.view, GWL_STYLE);
  // The scroll bars come and go with the image, and their style bits with them.
  EXPECT_EQ(viewStyle & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(StatusText(), L"");

  // The two modeless dialogs exist, owned by the frame, and wait hidden.
  for (HWND dialog : {app.filterDialog, app.histogramDialog}) {
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
    // A dialog without WS_CHILD is a top-level window, so its link to the frame is an owner and
    // not a parent.
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), app.frame);
  }
  EXPECT_NE(app.accelerators, nullptr);
}

TEST(FrameWindow, ClassCarriesTheIconsAndTheArrow) {
  AppSession session;
  HWND frame = ui::App().frame;
  EXPECT_NE(GetClassLongPtrW(frame, GCLP_HICON), 0u);
  EXPECT_NE(GetClassLongPtrW(frame, GCLP_HICONSM), 0u);
  // System cursors are shared, so loading the arrow again gives the same handle and the two can be
  // compared directly.
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(frame, GCLP_HCURSOR)),
            LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(GetClassLongPtrW(frame, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW),
            static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(GetClassLongPtrW(frame, GCLP_HBRBACKGROUND), 5u);
}

// An icon without a colour bitmap keeps its two masks stacked in one bitmap, so a 32×32 icon has a
// mask 64 high and the height is halved. GetIconInfo makes new bitmaps that the caller must
// delete. A failed call gives 0×0, which matches neither size asked for.
SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  SIZE size{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return size;
}

TEST(Resources, HoldTheIconInTwoSizesTheZoomCursorAndTheToolbarPictures) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The icon's directory: a 6-byte header with the count, then 14 bytes per image, width first.
  HRSRC group = FindResourceW(instance, L"ICON1", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(instance, group)));
  // Two entries need 6 + 2 * 14 = 34 bytes. Checking this first keeps the reads below, the last at
  // offset 20, inside the resource.
  ASSERT_GE(SizeofResource(instance, group), 6u + 2 * 14u);
  // Offset 4 is the low byte of the count. Offsets 6 and 20 are the widths of the first and second
  // entry, so the order of the images matters too: 32 before 16.
  EXPECT_EQ(directory[4], 2);
  EXPECT_EQ(directory[6], 32);
  EXPECT_EQ(directory[6 + 14], 16);
  for (int size : {32, 16}) {
    SCOPED_TRACE(size);
    // Resource names ignore case, so this finds ICON1. LoadImageW scales an image to the size
    // asked for, so the directory check above is what proves that both sizes are stored. Without
    // LR_SHARED the icon belongs to the test, which destroys it.
    HICON icon = static_cast<HICON>(LoadImageW(instance, L"icon1", IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    const SIZE loaded = IconSize(icon);
    EXPECT_EQ(loaded.cx, size);
    EXPECT_EQ(loaded.cy, size);
    DestroyIcon(icon);
  }

  HCURSOR zoom = LoadCursorW(instance, L"CUR_ZOOM");
  ASSERT_NE(zoom, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(zoom, &info));
  // False marks a cursor; only then do the hot spot fields carry a position of its own.
  EXPECT_FALSE(info.fIcon);
  // The hot spot is the middle of the lens, where a click zooms.
  EXPECT_EQ(info.xHotspot, 6u);
  EXPECT_EQ(info.yHotspot, 6u);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  HBITMAP pictures = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_TOOLBAR));
  ASSERT_NE(pictures, nullptr);
  BITMAP bitmap{};
  GetObjectW(pictures, sizeof(bitmap), &bitmap);
  // Ten pictures of 16×16 side by side, which the toolbar buttons refer to by the indexes 0 to 9.
  EXPECT_EQ(bitmap.bmWidth, 10 * 16);
  EXPECT_EQ(bitmap.bmHeight, 16);
  DeleteObject(pictures);
}

// Both starts happen in one process, so nothing the first leaves behind may stop the second. The
// inner scope matters: it runs the first session's destructor, which destroys the frame and takes
// its quit message off the queue, before the second session begins.
TEST(FrameWindow, StartsAgainAfterTheFirstFrameIsGone) {
  HWND first;
  {
    AppSession session;
    first = ui::App().frame;
    ASSERT_TRUE(IsWindow(first));
  }
  EXPECT_FALSE(IsWindow(first));
  AppSession again;
  EXPECT_TRUE(IsWindow(ui::App().frame));
  EXPECT_TRUE(IsWindow(ui::App().view));
  EXPECT_EQ(FrameTitle(), L"Pixmuta");
}

// One expected toolbar position. For a separator only the style is compared; its command is a
// filler.
struct ToolbarPosition {
  int image;  // -1 for a separator
  int command;
  BYTE style;
};

TEST(FrameWindow, ToolbarHasItsFourteenPositionsInOrder) {
  AppSession session;
  const ToolbarPosition expected[] = {
      {-1, 0, TBSTYLE_SEP},
      {0, IDM_OPEN, TBSTYLE_BUTTON},
      {1, IDM_SAVE_AS, TBSTYLE_BUTTON},
      {-1, 0, TBSTYLE_SEP},
      {2, IDM_FILTER, TBSTYLE_BUTTON},
      {3, IDM_HISTOGRAM, TBSTYLE_BUTTON},
      {4, IDM_UNDO, TBSTYLE_BUTTON},
      {5, IDM_ZOOM_POPUP, TBSTYLE_BUTTON},
      {6, IDM_COPY, TBSTYLE_BUTTON},
      {-1, 0, TBSTYLE_SEP},
      {7, IDM_SELECT_CURSOR, TBSTYLE_CHECKGROUP},
      {8, IDM_ZOOM_CURSOR, TBSTYLE_CHECKGROUP},
      {-1, 0, TBSTYLE_SEP},
      {9, IDM_ABOUT, TBSTYLE_BUTTON},
  };
  // Must hold before the loop, which walks the table and the toolbar with the same index.
  ASSERT_EQ(SendMessageW(ui::App().toolbar, TB_BUTTONCOUNT, 0, 0), 14);
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    const TBBUTTON button = ToolbarButton(i);
    // TBSTYLE_BUTTON is zero and TBSTYLE_CHECKGROUP is the check and group bits together, so the
    // mask leaves 0 for a plain button, 1 for a separator and 6 for a cursor button. Other style
    // bits are ignored.
    EXPECT_EQ(button.fsStyle & (TBSTYLE_SEP | TBSTYLE_CHECKGROUP), expected[i].style);
    // A separator's iBitmap holds its width rather than a picture index, so it is not compared.
    if (expected[i].image >= 0) {
      EXPECT_EQ(button.idCommand, expected[i].command);
      EXPECT_EQ(button.iBitmap, expected[i].image);
    }
  }
  EXPECT_TRUE(SendMessageW(ui::App().toolbar, TB_ISBUTTONCHECKED, IDM_SELECT_CURSOR, 0));
  EXPECT_FALSE(SendMessageW(ui::App().toolbar, TB_ISBUTTONCHECKED, IDM_ZOOM_CURSOR, 0));
  EXPECT_TRUE(GetWindowLongPtrW(ui::App().toolbar, GWL_STYLE) & TBSTYLE_TOOLTIPS);
  EXPECT_NE(SendMessageW(ui::App().toolbar, TB_GETTOOLTIPS, 0, 0), 0);
}

// Takes the position on the toolbar, separators included, not the command id: the filter button is
// 4, the select cursor 10 and the zoom cursor 11. The result is in the toolbar's client
// coordinates.
POINT ButtonCentre(int index) {
  RECT rect{};
  SendMessageW(ui::App().toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&rect));
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The command must be in the menu: for a missing item GetMenuState returns -1, which has the
// MF_CHECKED bit set like all the others.
bool MenuChecked(int command) {
  return GetMenuState(GetMenu(ui::App().frame), static_cast<UINT>(command), MF_BYCOMMAND) &
         MF_CHECKED;
}

TEST(FrameWindow, ClickingTheCursorButtonsMovesTheCheckWithTheMenu) {
  AppSession session;
  FocusFrame();
  HWND toolbar = ui::App().toolbar;
  ViewCommandRecorder recorder;
  Click(toolbar, ButtonCentre(11));
  // The click may take effect only as messages are pumped, so the test waits for the command
  // before it reads the check marks.
  ASSERT_TRUE(PumpUntil([&] { return !recorder.commands().empty(); }, 3000));
  EXPECT_EQ(recorder.commands(), std::vector<int>{IDM_ZOOM_CURSOR});
  EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, IDM_ZOOM_CURSOR, 0));
  EXPECT_FALSE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, IDM_SELECT_CURSOR, 0));
  EXPECT_TRUE(MenuChecked(IDM_ZOOM_CURSOR));
  EXPECT_FALSE(MenuChecked(IDM_SELECT_CURSOR));

  Click(toolbar, ButtonCentre(10));
  // The first command is still in the list, so waiting for a list that is not empty would succeed
  // at once. The size of 2 shows that the second click has arrived.
  ASSERT_TRUE(PumpUntil([&] { return recorder.commands().size() == 2; }, 3000));
  EXPECT_EQ(recorder.commands().back(), IDM_SELECT_CURSOR);
  EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, IDM_SELECT_CURSOR, 0));
  EXPECT_TRUE(MenuChecked(IDM_SELECT_CURSOR));
  EXPECT_FALSE(MenuChecked(IDM_ZOOM_CURSOR));
  ParkCursor();
}

TEST(FrameWindow, ClickingTheFilterButtonShowsTheFilterDialog) {
  AppSession session;
  FocusFrame();
  // Position 4 is the filter button, because the separators at 0 and 3 are counted.
  Click(ui::App().toolbar, ButtonCentre(4));
  EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(ui::App().filterDialog) != FALSE; }, 3000));
  ParkCursor();
}

TEST(FrameWindow, ToolbarShowsTheTenPictures) {
  AppSession session;
  HWND toolbar = ui::App().toolbar;
  // The "i" of About: a white stroke on a blue disc, on the button face.
  RECT about{};
  // Positions 13 and 1 are the last button and the first one, so a picture strip that is shifted
  // or out of order shows up at one end or the other.
  SendMessageW(toolbar, TB_GETITEMRECT, 13, reinterpret_cast<LPARAM>(&about));
  RECT open{};
  SendMessageW(toolbar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&open));
  const int cx = (about.left + about.right) / 2;
  const int cy = (about.top + about.bottom) / 2;
  int blue = 0, white = 0;
  // Offsets from -7 to 7 cover 15×15 = 225 pixels round the centre, which stays within the 16×16
  // picture. Only exact colours count, so a blended or dithered shade adds to neither total.
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -7; dx <= 7; ++dx) {
      const Rgb colour = ToRgb(WindowPixel(toolbar, cx + dx, cy + dy));
      if (colour == Rgb{0, 0, 255}) ++blue;
      if (colour == Rgb{255, 255, 255}) ++white;
    }
  }
  EXPECT_GT(blue, 60);
  EXPECT_GT(white, 10);
  // The open folder is olive and yellow, and has no blue.
  int olive = 0, blueInOpen = 0;
  // The whole button is scanned, not just its picture, so the demand for no blue also covers the
  // margin round the folder.
  for (int y = open.top; y < open.bottom; ++y) {
    for (int x = open.left; x < open.right; ++x) {
      const Rgb colour = ToRgb(WindowPixel(toolbar, x, y));
      if (colour == Rgb{128, 128, 0}) ++olive;
      if (colour == Rgb{0, 0, 255}) ++blueInOpen;
    }
  }
  EXPECT_GT(olive, 20);
  EXPECT_EQ(blueInOpen, 0);
}

struct MenuLabel {
  int command;  // 0: the pop-up at position index of the menu bar
  int index;
  const char* label;
};

TEST(FrameWindow, MenuLabelsCarryTheirMnemonicsAndShortcuts) {
  AppSession session;
  HMENU menu = GetMenu(ui::App().frame);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  const MenuLabel labels[] = {
      {0, 0, "ﾌｧｲﾙ(&F)"},
      {0, 1, "編集(&E)"},
      {0, 2, "表示(&V)"},
      {0, 3, "ﾍﾙﾌﾟ(&H)"},
      {IDM_OPEN, 0, "開く(&O)...\tCtrl+O"},
      {IDM_CLOSE, 0, "閉じる(&C)"},
      {IDM_SAVE, 0, "上書き保存(&S)\tCtrl+S"},
      {IDM_SAVE_AS, 0, "名前を付けて保存(&A)...\tCtrl+Shift+S"},
      {IDM_EXIT, 0, "終了(&X)"},
      {IDM_FILTER, 0, "ﾌｨﾙﾀ(&F)...\tCtrl+F"},
      {IDM_HISTOGRAM, 0, "ﾋｽﾄｸﾞﾗﾑ(&H)...\tCtrl+H"},
      {IDM_UNDO, 0, "元に戻す(&U)\tCtrl+U"},
      {IDM_REDO, 0, "やり直し(&R)\tCtrl+Y"},
      {IDM_COPY, 0, "ｺﾋﾟｰ(&C)\tCtrl+C"},
      {IDM_ZOOM_FIRST, 0, "10 %"},
      {IDM_ZOOM_LAST, 0, "1600 %"},
      {IDM_SELECT_CURSOR, 0, "選択ｶｰｿﾙ"},
      {IDM_ZOOM_CURSOR, 0, "拡大縮小ｶｰｿﾙ"},
      {IDM_ABOUT, 0, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
  };
  for (const MenuLabel& item : labels) {
    SCOPED_TRACE(item.label);
    wchar_t text[100] = {};
    if (item.command == 0) {
      GetMenuStringW(menu, static_cast<UINT>(item.index), text, 100, MF_BYPOSITION);
    } else {
      GetMenuStringW(menu, static_cast<UINT>(item.command), text, 100, MF_BYCOMMAND);
    }
    EXPECT_EQ(std::wstring(text), Wide(item.label));
  }
  // 上書き保存 comes before Save as.
  HMENU fileMenu = GetSubMenu(menu, 0);
  const std::vector<UINT> fileItems = {IDM_OPEN, IDM_CLOSE, IDM_SAVE, IDM_SAVE_AS, 0, IDM_EXIT};
  std::vector<UINT> shown;
  for (int i = 0; i < GetMenuItemCount(fileMenu); ++i) shown.push_back(GetMenuItemID(fileMenu, i));
  EXPECT_EQ(fileItems, shown);
  // The view finds the zoom levels and the cursor modes as the two sub-menus of 表示.
  HMENU viewMenu = GetSubMenu(menu, 2);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(viewMenu, 0)), 13);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(viewMenu, 1), 0), static_cast<UINT>(IDM_SELECT_CURSOR));
}

TEST(FrameWindow, KeepsItsMinimumSize) {
  AppSession session;
  HWND frame = ui::App().frame;
  // Asks for 120×80, below the limit in both directions. The default handling of a size change
  // sends WM_GETMINMAXINFO, so the limit holds for sizes set by code as well as for dragging.
  SetWindowPos(frame, nullptr, 0, 0, 120, 80, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT rect{};
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);

  MINMAXINFO info{};
  // The structure starts zeroed, so 300 and 200 can only have been put there by the frame's own
  // answer.
  SendMessageW(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 300);
  EXPECT_EQ(info.ptMinTrackSize.y, 200);
}

// Each parameter is the frame's outer size. 300×200 is the smallest the frame accepts, where the
// view has the least room.
class FrameLayout : public ::testing::TestWithParam<SIZE> {};

TEST_P(FrameLayout, PutsTheViewBetweenToolbarAndStatusBar) {
  AppSession session;
  const ui::AppHandles& app = ui::App();
  SetWindowPos(app.frame, nullptr, 0, 0, GetParam().cx, GetParam().cy, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT client{};
  // The title bar, menu and borders take part of the outer size, so the children are measured
  // against the client area.
  GetClientRect(app.frame, &client);
  const RECT toolbar = ChildRect(app.frame, app.toolbar);
  const RECT status = ChildRect(app.frame, app.statusBar);
  const RECT view = ChildRect(app.frame, app.view);
  EXPECT_EQ(toolbar.top, 0);
  // The toolbar has to be higher than its pictures, which are 16 pixels.
  EXPECT_GT(toolbar.bottom, 16);
  EXPECT_EQ(status.left, 0);
  EXPECT_EQ(status.right, client.right);
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_GT(status.bottom - status.top, 10);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(view.right, client.right);
  // Since the toolbar starts at 0, its height is also its lower edge. With the check on the status
  // bar below, this leaves neither a gap nor an overlap above or below the view.
  EXPECT_EQ(view.top, toolbar.bottom - toolbar.top);
  EXPECT_EQ(view.bottom, status.top);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameLayout,
                         ::testing::Values(SIZE{640, 480}, SIZE{300, 200}, SIZE{1000, 700}));

// What a tool tip asks the frame, as the toolbar's tool tip control sends it.
std::wstring AskToolTip(int command) {
  // Starts zeroed, so a null text afterwards means that the frame gave none, and the result is
  // empty. The text is copied into a string before the structure goes away. Asking also makes the
  // frame write the long help to the status bar.
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(ui::App().toolbar, TB_GETTOOLTIPS, 0, 0));
  info.hdr.idFrom = static_cast<UINT_PTR>(command);
  info.hdr.code = TTN_NEEDTEXTW;
  SendMessageW(ui::App().frame, WM_NOTIFY, static_cast<WPARAM>(command),
               reinterpret_cast<LPARAM>(&info));
  return info.lpszText ? std::wstring(info.lpszText) : std::wstring();
}

struct HelpCase {
  int command;
  const char* shortHelp;
  const char* longHelp;
};

class ToolTipHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ToolTipHelp, GivesShortHelpAndPutsLongHelpInTheStatusBar) {
  AppSession session;
  // This call must come first: the request for the short help is what puts the long help in the
  // status bar for the next check.
  EXPECT_EQ(AskToolTip(GetParam().command), Wide(GetParam().shortHelp));
  EXPECT_EQ(StatusText(), Wide(GetParam().longHelp));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToolTipHelp,
    ::testing::Values(HelpCase{IDM_OPEN, "ﾌｧｲﾙを開く", "既存のﾌｧｲﾙを開く"},
                      HelpCase{IDM_SAVE_AS, "名前を付けて保存", "表示されている画像をﾌｧｲﾙに保存"},
                      HelpCase{IDM_FILTER, "ﾌｨﾙﾀ", "ﾌｨﾙﾀを設定"},
                      HelpCase{IDM_HISTOGRAM, "ﾋｽﾄｸﾞﾗﾑ", "ﾋｽﾄｸﾞﾗﾑを表示"},
                      HelpCase{IDM_UNDO, "元に戻す", "画像を元に戻す"},
                      HelpCase{IDM_ZOOM_POPUP, "拡大縮小", "拡大縮小ﾒﾆｭｰを表示"},
                      HelpCase{IDM_COPY, "ｺﾋﾟｰ", "表示画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"},
                      HelpCase{IDM_SELECT_CURSOR, "選択ｶｰｿﾙ", "選択するｶｰｿﾙに変更"},
                      HelpCase{IDM_ZOOM_CURSOR, "拡大縮小ｶｰｿﾙ", "拡大縮小するｶｰｿﾙに変更"},
                      HelpCase{IDM_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報", "ﾊﾞｰｼﾞｮﾝ情報を表示"},
                      // Not a button: the tool tip gets "?" and the status bar is blanked.
                      HelpCase{IDC_TOOLBAR, "?", ""}));

TEST(FrameWindow, AnsiToolTipRequestGetsTheShiftJisText) {
  AppSession session;
  NMTTDISPINFOA info{};
  info.hdr.idFrom = IDM_HISTOGRAM;
  info.hdr.code = TTN_NEEDTEXTA;
  SendMessageW(ui::App().frame, WM_NOTIFY, IDM_HISTOGRAM, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  // Compared byte for byte without Wide, because the ANSI request must be answered in the
  // program's own narrow encoding.
  EXPECT_STREQ(info.lpszText, "ﾋｽﾄｸﾞﾗﾑ");
  EXPECT_EQ(StatusText(), Wide("ﾋｽﾄｸﾞﾗﾑを表示"));
}

TEST(FrameWindow, AnyNotificationSetsTheLongHelpOfItsSender) {
  AppSession session;
  // A text put there beforehand shows that the frame really blanks the bar; it would otherwise be
  // empty from the start.
  SendMessageW(ui::App().statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"old"));
  // The toolbar itself is the sender, and its id has no help text, so the long help is empty.
  NMHDR header{ui::App().toolbar, IDC_TOOLBAR, static_cast<UINT>(NM_CLICK)};
  EXPECT_EQ(
      SendMessageW(ui::App().frame, WM_NOTIFY, IDC_TOOLBAR, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(StatusText(), L"");
}

TEST(FrameWindow, PaintingNotificationsLeaveTheStatusBarAlone) {
  AppSession session;
  // Same sender as in the test before, which blanks the bar. Only the notification code differs,
  // so a text that survives shows that the code decides. Otherwise each repaint of the toolbar
  // would wipe out the help on display.
  SendMessageW(ui::App().statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"kept"));
  NMCUSTOMDRAW draw{};
  draw.hdr = NMHDR{ui::App().toolbar, IDC_TOOLBAR, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.dwDrawStage = CDDS_PREPAINT;
  SendMessageW(ui::App().frame, WM_NOTIFY, IDC_TOOLBAR, reinterpret_cast<LPARAM>(&draw));
  EXPECT_EQ(StatusText(), L"kept");
}

TEST(FrameWindow, HoveringAButtonShowsItsToolTipAndLongHelp) {
  AppSession session;
  FocusFrame();
  HWND toolbar = ui::App().toolbar;
  HWND tip = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  RECT button{};
  SendMessageW(toolbar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&button));  // filter
  POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // TB_GETITEMRECT answers in toolbar coordinates, while SetCursorPos needs screen coordinates.
  ClientToScreen(toolbar, &centre);
  // Two steps with a pump between them give the toolbar a real movement over the button, even if
  // the pointer already was at the centre.
  SetCursorPos(centre.x - 2, centre.y);
  Pump();
  SetCursorPos(centre.x, centre.y);
  // A tool tip appears only after a delay, so this wait is longer than the others.
  ASSERT_TRUE(PumpUntil([tip] { return IsWindowVisible(tip) != FALSE; }, 5000));
  EXPECT_EQ(WindowText(tip), Wide("ﾌｨﾙﾀ"));
  EXPECT_EQ(StatusText(), Wide("ﾌｨﾙﾀを設定"));

  // On to the separator before it: no command, so no help.
  RECT separator{};
  SendMessageW(toolbar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&separator));
  POINT gap{(separator.left + separator.right) / 2, (separator.top + separator.bottom) / 2};
  ClientToScreen(toolbar, &gap);
  SetCursorPos(gap.x, gap.y);
  // The status bar held the filter help just before, so an empty text can only come from this
  // move.
  EXPECT_TRUE(PumpUntil([] { return StatusText().empty(); }, 3000));
  ParkCursor();
}

struct MenuHelpCase {
  int item;
  const char* longHelp;
};

class MenuHelp : public ::testing::TestWithParam<MenuHelpCase> {};

TEST_P(MenuHelp, SelectingAnItemPutsItsLongHelpInTheStatusBar) {
  AppSession session;
  // Makes the cases with empty help meaningful: the frame has to replace this text, not just leave
  // an empty bar alone.
  SendMessageW(ui::App().statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"old"));
  HMENU menu = GetMenu(ui::App().frame);
  // Without MF_POPUP in the flags, the low word is a command id and not the position of a
  // sub-menu.
  EXPECT_EQ(SendMessageW(ui::App().frame, WM_MENUSELECT, MAKEWPARAM(GetParam().item, MF_HILITE),
                         reinterpret_cast<LPARAM>(menu)),
            0);
  EXPECT_EQ(StatusText(), Wide(GetParam().longHelp));
}

INSTANTIATE_TEST_SUITE_P(Items, MenuHelp,
                         ::testing::Values(MenuHelpCase{IDM_EXIT, "Pixmutaを終了"},
                                           MenuHelpCase{IDM_CLOSE, "開いているﾌｧｲﾙを閉じる"},
                                           MenuHelpCase{IDM_OPEN, "既存のﾌｧｲﾙを開く"},
                                           MenuHelpCase{IDM_SAVE,
                                                        "表示されている画像を開いているﾌｧｲﾙに保存"},
                                           MenuHelpCase{IDM_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの画像を貼り付け"},
                                           MenuHelpCase{IDM_REDO, "元に戻した変更をやり直す"},
                                           MenuHelpCase{IDM_ZOOM_FIRST, ""}, MenuHelpCase{0, ""}));

}  // namespace
}  // namespace pixmuta::gui_test
