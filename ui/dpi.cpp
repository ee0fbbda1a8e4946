#include "ui/dpi.h"

namespace pixmuta::ui {
namespace {

constexpr const wchar_t* kDpiProp = L"Pixmuta.Dpi";

// A function of user32 that older Windows lack, or null.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user = GetModuleHandleW(L"user32.dll");
  if (!user) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user, name)));
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int WindowDpi(HWND window) {
  HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (root) {
    const int told = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(root, kDpiProp)));
    if (told > 0) return told;
  }
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const DpiForWindow dpiForWindow = User32Function<DpiForWindow>("GetDpiForWindow");
  if (window && dpiForWindow) {
    const int dpi = static_cast<int>(dpiForWindow(window));
    if (dpi > 0) return dpi;
  }
  return ScreenDpi();
}

void RememberDpi(HWND topLevel, int dpi) {
  if (dpi > 0) SetPropW(topLevel, kDpiProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

void ForgetDpi(HWND topLevel) { RemovePropW(topLevel, kDpiProp); }

int SystemMetricForDpi(int index, int dpi) {
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  static const MetricsForDpi metricsForDpi =
      User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
  if (metricsForDpi) return metricsForDpi(index, static_cast<UINT>(dpi));
  return MulDiv(GetSystemMetrics(index), dpi, ScreenDpi());
}

HFONT CreateStatusFontForDpi(int dpi) {
  using ParametersForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
  static const ParametersForDpi parametersForDpi =
      User32Function<ParametersForDpi>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (parametersForDpi &&
      parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi))) {
    return CreateFontIndirectW(&metrics.lfStatusFont);
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, ScreenDpi());
  return CreateFontIndirectW(&metrics.lfStatusFont);
}

}  // namespace pixmuta::ui
