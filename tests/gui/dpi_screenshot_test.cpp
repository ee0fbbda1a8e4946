// A screenshot of the program at the screen's DPI: the photograph open, with the filter and
// the histogram dialogs shown beside it and a selection dragged, for a person to look at.
// The DPI runs (tests/tools/gui_dpi_test.sh) name the folder in PIXMUTA_GUI_SHOTS and
// get dpi-96.png, dpi-144.png and dpi-192.png; without it the picture goes to the session's
// own folder.

#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui_harness.h"
#include "image/image_buffer.h"
#include "image/wic_encode.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::filesystem::path ShotFolder(const AppSession& session) {
  const char* named = std::getenv("PIXMUTA_GUI_SHOTS");
  if (named && *named) return WinePath(named);
  return session.dir();
}

bool OnScreen(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r.left >= 0 && r.top >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN) &&
         r.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

TEST(DpiScreenshot, FrameWithBothDialogs) {
  AppSession session(SampleImage("photo.jpg").wstring());
  ASSERT_TRUE(PumpUntil(HasOpenImage, 5000));
  SetWindowPos(ui::App().frame, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
               GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER);
  Pump();
  Drag(ViewWindow(), 20, 20, 120, 90);
  Command(IDM_FILTER);
  Command(IDM_HISTOGRAM);
  ASSERT_TRUE(PumpUntil([] {
    return IsWindowVisible(ui::App().filterDialog) && IsWindowVisible(ui::App().histogramDialog);
  }));
  for (HWND window : {ui::App().frame, ui::App().filterDialog, ui::App().histogramDialog}) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(OnScreen(window)) << "at " << ScreenDpi() << " DPI";
  }
  Pump();
  Sleep(200);  // the screen shows what was painted
  Pump();

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const image::ImagePtr shot = ScreenImage();
  ASSERT_NE(nullptr, shot);
  const std::filesystem::path folder = ShotFolder(session);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / ("dpi-" + std::to_string(ScreenDpi()) + ".png");
  ASSERT_TRUE(image::WritePngFile(file, *shot)) << file.string();
  const ImagePixels written = ReadImagePixels(file);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), written.width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), written.height);
}

}  // namespace
}  // namespace pixmuta::gui_test
