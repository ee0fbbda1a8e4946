// The application manifest: the program runs with the version 6 common controls and is
// aware of each monitor's DPI, so that Windows leaves the scaling of its windows to it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "gui_harness.h"
#include "ui/app.h"
#include "ui/win_text.h"

namespace pixmuta::gui_test {
namespace {

template <typename Function>
Function Exported(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Version 6 is the one Windows keeps side by side with the old one: the manifest's
// dependency makes the loader take it from there.
TEST(ApplicationManifest, CommonControlsVersion6) {
  AppSession session;
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(nullptr, controls);
  wchar_t path[MAX_PATH] = {};
  ASSERT_NE(0u, GetModuleFileNameW(controls, path, MAX_PATH));
  std::wstring lower = path;
  for (wchar_t& c : lower) c = towlower(c);
  EXPECT_NE(std::wstring::npos, lower.find(L"\\winsxs\\")) << ui::SjisFromWide(path);
  EXPECT_NE(std::wstring::npos, lower.find(L"microsoft.windows.common-controls_"));
  EXPECT_NE(std::wstring::npos, lower.find(L"_6.0.")) << ui::SjisFromWide(path);
}

// The process's own manifest, as the loader reads it.
std::string ProgramManifest() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* text = static_cast<const char*>(LockResource(loaded));
  return text ? std::string(text, SizeofResource(nullptr, found)) : std::string();
}

// Wine takes every program for per-monitor aware; Windows only one whose manifest says so,
// in both the old form and the new.
TEST(ApplicationManifest, AwareOfEachMonitorsDpi) {
  const std::string manifest = ProgramManifest();
  EXPECT_NE(std::string::npos, manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"));
  EXPECT_NE(std::string::npos, manifest.find(">true/pm</dpiAware>"));
  EXPECT_NE(std::string::npos,
            manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));

  AppSession session;
  HMODULE user = GetModuleHandleW(L"user32.dll");
  using ContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using AwarenessFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const auto windowContext = Exported<ContextFn>(user, "GetWindowDpiAwarenessContext");
  const auto awareness = Exported<AwarenessFn>(user, "GetAwarenessFromDpiAwarenessContext");
  ASSERT_NE(nullptr, windowContext);
  ASSERT_NE(nullptr, awareness);
  EXPECT_EQ(DPI_AWARENESS_PER_MONITOR_AWARE, awareness(windowContext(ui::App().frame)));
  EXPECT_EQ(DPI_AWARENESS_PER_MONITOR_AWARE, awareness(windowContext(ui::App().filterDialog)));
}

}  // namespace
}  // namespace pixmuta::gui_test
