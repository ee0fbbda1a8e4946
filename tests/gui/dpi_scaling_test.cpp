// The program at the screen's DPI: the GUI tests run at 96, 144 and 192 (Wine's LogPixels),
// and at each the toolbar's pictures, the histogram's plot, the selection outline and the
// zoom cursor are drawn at the scaled size. WM_DPICHANGED, as Windows sends it when the
// frame moves to a monitor of another DPI, rescales them.

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "ui/logic/dpi_scale.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int Scaled(int value) { return ui::ScaledForDpi(value, ScreenDpi()); }

// The client area of a window as the screen shows it, read in one copy.
class ClientShot {
 public:
  explicit ClientShot(HWND window) {
    UpdateWindow(window);
    RECT client = {};
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    pixels_.resize(std::size_t(width_) * std::size_t(height_));
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* words = static_cast<const DWORD*>(bits);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const DWORD w = words[i];
      pixels_[i] = Rgb{std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const {
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
  }

  // The smallest rectangle holding every pixel of area (all when empty) that match says yes
  // to; empty when none does.
  RECT Bounds(const std::function<bool(Rgb)>& match, RECT area = {}) const {
    if (area.right == 0 && area.bottom == 0) area = RECT{0, 0, width_, height_};
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, width_);
    area.bottom = std::min<LONG>(area.bottom, height_);
    RECT found = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (!match(at(x, y))) continue;
        found.left = std::min<LONG>(found.left, x);
        found.top = std::min<LONG>(found.top, y);
        found.right = std::max<LONG>(found.right, x + 1);
        found.bottom = std::max<LONG>(found.bottom, y + 1);
      }
    }
    if (found.right <= found.left) return RECT{};
    return found;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

bool IsBlue(Rgb c) { return c == Rgb{0, 0, 255}; }
bool IsBlack(Rgb c) { return c == Rgb{0, 0, 0}; }

RECT ButtonRect(int position) {
  RECT r = {};
  SendMessageW(ui::App().toolbar, TB_GETITEMRECT, position, reinterpret_cast<LPARAM>(&r));
  return r;
}

// The About picture is a blue disc, 12 pixels of the 16 across.
int AboutDiscWidth() {
  const ClientShot shot(ui::App().toolbar);
  const RECT disc = shot.Bounds(IsBlue, ButtonRect(13));
  return disc.right - disc.left;
}

int PictureSize() {
  int cx = 0, cy = 0;
  auto pictures =
      reinterpret_cast<HIMAGELIST>(SendMessageW(ui::App().toolbar, TB_GETIMAGELIST, 0, 0));
  if (!pictures || !ImageList_GetIconSize(pictures, &cx, &cy) || cx != cy) return 0;
  return cx;
}

TEST(DpiScaling, ToolbarPicturesAtTheScreensDpi) {
  AppSession session;
  const int size = ui::ToolbarPictureSize(ScreenDpi());
  EXPECT_EQ(size, PictureSize());
  EXPECT_NEAR(size * 12 / 16, AboutDiscWidth(), 1) << "at " << ScreenDpi() << " DPI";
  // Each button holds its whole picture.
  const RECT about = ButtonRect(13);
  EXPECT_GE(about.right - about.left, size);
  EXPECT_GE(about.bottom - about.top, size);
}

HWND HistogramGraph() { return GetDlgItem(ui::App().histogramDialog, IDC_GRAPH); }

void ShowHistogram() {
  Command(IDM_HISTOGRAM);
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(ui::App().histogramDialog) != FALSE; }));
  Pump();
}

// A uniform grey image: every curve is a spike to the full height at level 100, and the axes
// run the width of the plot.
TEST(DpiScaling, HistogramPlotFillsItsFrame) {
  AppSession session;
  OpenTestImage(session, 4, 4, [](int, int) { return Rgb{100, 100, 100}; });
  ShowHistogram();
  const ClientShot shot(HistogramGraph());
  const RECT black = shot.Bounds(IsBlack);
  const int width = shot.width(), height = shot.height();
  ASSERT_GT(width, 0);
  // The axes and labels reach across and down the frame as they do at 96 DPI.
  EXPECT_LE(black.left, width / 20) << "at " << ScreenDpi() << " DPI";
  EXPECT_GE(black.right, width * 4 / 5) << width;
  EXPECT_LE(black.top, height / 10) << height;
  EXPECT_GE(black.bottom, height * 4 / 5) << height;
  // The spike rises 150 pixels at 96 DPI, scaled.
  const int spikeX = Scaled(22 + 100);
  const RECT spike = shot.Bounds(IsBlack, RECT{spikeX - 1, 0, spikeX + 2, Scaled(170)});
  EXPECT_NEAR(Scaled(175 - 150), spike.top, 2);
  // Level 0 and level 255 lie where the scaled axis puts them.
  const RECT axis = shot.Bounds(IsBlack, RECT{0, Scaled(176) - 1, Scaled(280), Scaled(176) + 1});
  EXPECT_NEAR(Scaled(21), axis.left, 2);
  EXPECT_NEAR(Scaled(278), axis.right, 2);
}

// The median mark of the grey image, a triangle under level 100, is scaled with the plot.
TEST(DpiScaling, HistogramMedianMarkScaled) {
  AppSession session;
  OpenTestImage(session, 4, 4, [](int, int) { return Rgb{100, 100, 100}; });
  ShowHistogram();
  const ClientShot shot(HistogramGraph());
  const int x = Scaled(22 + 100);
  const RECT below = RECT{x - Scaled(10), Scaled(176) + 1, x + Scaled(10), shot.height()};
  const RECT mark = shot.Bounds(IsBlack, below);
  EXPECT_NEAR(Scaled(10) + 1, mark.right - mark.left, 2) << "at " << ScreenDpi() << " DPI";
  EXPECT_NEAR(Scaled(7) + 1, mark.bottom - Scaled(175), 2);
}

// The dotted outline of a selection is as many pixels wide as one pixel scaled.
int OutlineWidth() {
  const ClientShot shot(ViewWindow());
  // Rows under the top edge of the selection, from the middle of its width: how many of the
  // rows from the edge down show the XOR dots.
  int rows = 0;
  for (int y = 10; y < 30; ++y) {
    int changed = 0;
    for (int x = 30; x < 60; ++x) {
      if (!(shot.at(x, y) == Rgb{200, 200, 200})) ++changed;
    }
    if (changed == 0) break;
    ++rows;
  }
  return rows;
}

TEST(DpiScaling, SelectionOutlineWidth) {
  AppSession session;
  OpenTestImage(session, 120, 80, [](int, int) { return Rgb{200, 200, 200}; });
  Drag(ViewWindow(), 10, 10, 90, 60);
  Pump();
  EXPECT_EQ(Scaled(1), OutlineWidth()) << "at " << ScreenDpi() << " DPI";
  // Taken away whole when the selection changes.
  Drag(ViewWindow(), 5, 40, 100, 70);
  Pump();
  const ClientShot after(ViewWindow());
  const RECT left = after.Bounds(
      [](Rgb c) {
        return !(c == Rgb{200, 200, 200});
      },
      RECT{0, 0, 120, 39});
  EXPECT_EQ(0, left.right - left.left) << "the old outline stayed";
}

SIZE CursorSize(HCURSOR cursor) {
  ICONINFO info = {};
  if (!cursor || !GetIconInfo(cursor, &info)) return SIZE{};
  BITMAP mask = {};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  SIZE size{mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return size;
}

POINT HotSpot(HCURSOR cursor) {
  ICONINFO info = {};
  if (!cursor || !GetIconInfo(cursor, &info)) return POINT{-1, -1};
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return POINT{LONG(info.xHotspot), LONG(info.yHotspot)};
}

TEST(DpiScaling, ZoomCursorAtTheSystemsCursorSize) {
  AppSession session;
  OpenTestImage(session, 30, 20, PositionColour);
  Command(IDM_ZOOM_CURSOR);
  Pump();
  MouseMove(ViewWindow(), 10, 10);
  ASSERT_EQ(ui::ViewZoomCursor(), GetCursor());
  const int expected = Scaled(32);
  const SIZE size = CursorSize(GetCursor());
  EXPECT_EQ(expected, size.cx) << "at " << ScreenDpi() << " DPI";
  EXPECT_EQ(expected, size.cy);
  // The hot spot stays on the centre of the lens.
  EXPECT_EQ(6 * expected / 32, HotSpot(GetCursor()).x);
  EXPECT_EQ(6 * expected / 32, HotSpot(GetCursor()).y);
}

// The filter dialog opens at the view's top right, the gap to its edges scaled.
TEST(DpiScaling, FilterDialogsGapToTheView) {
  AppSession session;
  SetWindowPos(ui::App().frame, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
  Pump();
  Command(IDM_FILTER);
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(ui::App().filterDialog) != FALSE; }));
  RECT view = {}, dialog = {};
  GetWindowRect(ui::App().view, &view);
  GetWindowRect(ui::App().filterDialog, &dialog);
  EXPECT_EQ(Scaled(8), view.right - dialog.right) << "at " << ScreenDpi() << " DPI";
  EXPECT_EQ(Scaled(8), dialog.top - view.top);
}

LONG StatusFontHeight() {
  auto font = reinterpret_cast<HFONT>(SendMessageW(ui::App().statusBar, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW log = {};
  GetObjectW(font, sizeof log, &log);
  return std::abs(log.lfHeight);
}

int RectHeight(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// The frame moved to a monitor of another DPI: Windows sends WM_DPICHANGED with the new DPI
// and the rectangle it suggests, and the frame follows both.
TEST(DpiScaling, FrameFollowsWmDpiChanged) {
  AppSession session;
  OpenTestImage(session, 120, 80, [](int, int) { return Rgb{200, 200, 200}; });
  Command(IDM_ZOOM_CURSOR);
  Pump();
  const int other = ScreenDpi() >= 192 ? 96 : 192;
  const LONG fontBefore = StatusFontHeight();
  const int toolbarBefore = RectHeight(ui::App().toolbar);
  RECT suggested{30, 20, 30 + 900, 20 + 700};
  SendMessageW(ui::App().frame, WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  Pump();
  RECT frame = {};
  GetWindowRect(ui::App().frame, &frame);
  EXPECT_TRUE(EqualRect(&frame, &suggested))
      << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;
  const int size = ui::ToolbarPictureSize(other);
  EXPECT_EQ(size, PictureSize());
  EXPECT_NEAR(size * 12 / 16, AboutDiscWidth(), 1);
  // The toolbar grew or shrank with its pictures, and the view lies below it.
  EXPECT_EQ(other > ScreenDpi(), RectHeight(ui::App().toolbar) > toolbarBefore);
  RECT toolbar = {}, view = {};
  GetWindowRect(ui::App().toolbar, &toolbar);
  GetWindowRect(ui::App().view, &view);
  EXPECT_EQ(toolbar.bottom, view.top);
  // The status bar's font and the zoom cursor at the new DPI.
  EXPECT_EQ(other > ScreenDpi(), StatusFontHeight() > fontBefore)
      << fontBefore << " then " << StatusFontHeight();
  MouseMove(ViewWindow(), 10, 10);
  EXPECT_EQ(ui::ScaledForDpi(32, other), CursorSize(GetCursor()).cx);
  // The buttons keep their state: the zoom cursor's stays checked.
  EXPECT_NE(0, SendMessageW(ui::App().toolbar, TB_ISBUTTONCHECKED, IDM_ZOOM_CURSOR, 0));
  EXPECT_EQ(0, SendMessageW(ui::App().toolbar, TB_ISBUTTONCHECKED, IDM_SELECT_CURSOR, 0));
}

// The histogram dialog told of another DPI draws its plot at that DPI from its next paint
// (its controls are the dialog manager's to scale).
TEST(DpiScaling, HistogramFollowsWmDpiChanged) {
  AppSession session;
  OpenTestImage(session, 4, 4, [](int, int) { return Rgb{100, 100, 100}; });
  ShowHistogram();
  const int other = ScreenDpi() >= 144 ? 96 : 144;
  RECT place = {};
  GetWindowRect(ui::App().histogramDialog, &place);
  SendMessageW(ui::App().histogramDialog, WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&place));
  Pump();
  // The frame keeps its size under Wine, so only the plot's top left is sure to show: the
  // level axis and the spike's top.
  const auto at = [other](int length) { return ui::ScaledForDpi(length, other); };
  const ClientShot shot(HistogramGraph());
  const RECT axis = shot.Bounds(IsBlack, RECT{0, at(40), at(60), at(160)});
  EXPECT_NEAR(at(21), axis.left, 2) << "told " << other << " DPI";
  const int spikeX = at(22 + 100);
  const RECT spike = shot.Bounds(IsBlack, RECT{spikeX - 1, 0, spikeX + 2, at(160)});
  EXPECT_NEAR(at(25), spike.top, 2);
}

}  // namespace
}  // namespace pixmuta::gui_test
