// Below 100 % every client pixel shows the image pixel that the mouse read-out names there,
// scrolled or not, up to the image's truncated right and bottom edges.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

constexpr int kImageW = 4001;
constexpr int kImageH = 3001;

// Unique for every pixel of the image: the low bytes of x and y, and both high parts.
Rgb UniqueColour(int x, int y) {
  return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) << 4 | (y >> 8))};
}

struct ReadOut {
  bool shown = false;  // the status bar names a pixel
  int x = 0, y = 0;
  Rgb colour;
};

ReadOut ReadOutAt(int clientX, int clientY) {
  MouseMove(ViewWindow(), clientX, clientY);
  const std::wstring text = StatusText();
  ReadOut out;
  int red = 0, green = 0, blue = 0;
  if (std::swscanf(text.c_str(), L"X:%d Y:%d  RGB(%d,%d,%d)", &out.x, &out.y, &red, &green,
                   &blue) == 5) {
    out.shown = true;
    out.colour = Rgb{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
  } else {
    EXPECT_EQ(L"", text);
  }
  return out;
}

// Pairs of neighbours across the whole extent, and its last two pixels.
std::vector<int> Probes(int extent) {
  std::vector<int> probes;
  for (int v = 0; v + 1 < extent; v += 37) {
    probes.push_back(v);
    probes.push_back(v + 1);
  }
  probes.push_back(extent - 2);
  probes.push_back(extent - 1);
  return probes;
}

void ExpectPaintedAsReadOut() {
  RECT client;
  GetClientRect(ViewWindow(), &client);
  for (int y : Probes(client.bottom)) {
    for (int x : Probes(client.right)) {
      SCOPED_TRACE(::testing::Message() << "client " << x << "," << y);
      const ReadOut out = ReadOutAt(x, y);
      const COLORREF painted = WindowPixel(ViewWindow(), x, y);
      if (!out.shown) {
        EXPECT_EQ(BackgroundColour(), painted);
        continue;
      }
      EXPECT_EQ(UniqueColour(out.x, out.y), out.colour);
      EXPECT_EQ(out.colour, ToRgb(painted)) << "the read-out names " << out.x << "," << out.y;
    }
  }
}

TEST(ViewShrunkPaint, EveryZoomBelowHundredShowsThePixelsTheReadOutNames) {
  AppSession session;
  // A small frame, so that the image scrolls at every zoom.
  MoveWindow(ui::App().frame, 0, 0, 420, 330, TRUE);
  Pump();
  OpenTestImage(session, kImageW, kImageH, UniqueColour);
  const struct {
    int zoomIndex;
    const char* percent;
  } zooms[] = {{0, "10 %"}, {1, "25 %"}, {2, "50 %"}, {3, "75 %"}};
  for (const auto& zoom : zooms) {
    SCOPED_TRACE(zoom.percent);
    Command(IDM_ZOOM_FIRST + zoom.zoomIndex);
    Pump();
    {
      SCOPED_TRACE("at the top left");
      SendMessageW(ViewWindow(), WM_HSCROLL, SB_LEFT, 0);
      SendMessageW(ViewWindow(), WM_VSCROLL, SB_TOP, 0);
      ExpectPaintedAsReadOut();
    }
    {
      SCOPED_TRACE("scrolled by a page and three lines");
      for (int bar : {WM_HSCROLL, WM_VSCROLL}) {
        SendMessageW(ViewWindow(), bar, SB_PAGEDOWN, 0);
        for (int i = 0; i < 3; ++i) SendMessageW(ViewWindow(), bar, SB_LINEDOWN, 0);
      }
      // Both bars exist and moved.
      EXPECT_GT(GetScrollPos(ViewWindow(), SB_HORZ), 0);
      EXPECT_GT(GetScrollPos(ViewWindow(), SB_VERT), 0);
      ExpectPaintedAsReadOut();
    }
    {
      SCOPED_TRACE("at the bottom right");
      SendMessageW(ViewWindow(), WM_HSCROLL, SB_RIGHT, 0);
      SendMessageW(ViewWindow(), WM_VSCROLL, SB_BOTTOM, 0);
      ExpectPaintedAsReadOut();
    }
  }
}

TEST(ViewShrunkPaint, RepaintDrawsTheSelectionOutlineOverTheSampledImage) {
  AppSession session;
  OpenTestImage(session, 400, 300, [](int, int) { return Rgb{255, 255, 255}; });
  Command(IDM_ZOOM_FIRST + 2);  // 50 %
  Pump();
  // Image pixels (20, 20) to (121, 81): the outline's top line is client row 10, x 10..60.
  Drag(ViewWindow(), 10, 10, 60, 40);
  InvalidateRect(ViewWindow(), nullptr, FALSE);
  int marked = 0;
  for (int x = 10; x <= 59; ++x) marked += WindowPixel(ViewWindow(), x, 10) != RGB(255, 255, 255);
  EXPECT_GE(marked, 20);  // dotted: about every other pixel
  EXPECT_LE(marked, 30);
  EXPECT_EQ(RGB(255, 255, 255), WindowPixel(ViewWindow(), 30, 25));
  EXPECT_EQ(RGB(255, 255, 255), WindowPixel(ViewWindow(), 30, 9));
}

}  // namespace
}  // namespace pixmuta::gui_test
