// Under Wine the dialog templates' fonts are stood in for by the IPA faces of the same
// metrics (proportional and fixed), and Marlett draws the title-bar buttons: the Wine runner
// sets the prefix up so. On Windows the real fonts are there and nothing is checked.

#include <gtest/gtest.h>

#include <string>

#include "gui/gui_harness.h"
#include "ui/app.h"

namespace pixmuta::gui_test {
namespace {

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

struct Face {
  std::wstring name;  // as GetTextFaceW reports it
  TEXTMETRICW metrics;
  int width;  // of the test text
};

Face FaceFor(const std::wstring& requested, BYTE charset, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  LOGFONTW font = {};
  font.lfHeight = -13;
  font.lfCharSet = charset;
  wcsncpy(font.lfFaceName, requested.c_str(), LF_FACESIZE - 1);
  HFONT handle = CreateFontIndirectW(&font);
  const HGDIOBJ previous = SelectObject(dc, handle);
  Face face;
  wchar_t name[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, name);
  face.name = name;
  GetTextMetricsW(dc, &face.metrics);
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  face.width = size.cx;
  SelectObject(dc, previous);
  DeleteObject(handle);
  ReleaseDC(nullptr, dc);
  return face;
}

TEST(WineFonts, TemplateFontsDrawInTheIpaFaces) {
  if (!UnderWine()) GTEST_SKIP() << "Windows has the templates' own fonts";
  const std::wstring text = Wide("ﾌｨﾙﾀ名：赤：緑：青： 最頻値：1000000");
  struct Case {
    const char* requested;
    const wchar_t* standIn;
    bool fixedPitch;
  };
  const Case cases[] = {{"ＭＳ Ｐゴシック", L"IPAPGothic", false},
                        {"ＭＳ ゴシック", L"IPAGothic", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    const Face requested = FaceFor(Wide(c.requested), SHIFTJIS_CHARSET, text);
    const Face standIn = FaceFor(c.standIn, SHIFTJIS_CHARSET, text);
    EXPECT_EQ(requested.width, standIn.width);
    EXPECT_EQ(requested.metrics.tmAveCharWidth, standIn.metrics.tmAveCharWidth);
    EXPECT_EQ(requested.metrics.tmHeight, standIn.metrics.tmHeight);
    // TMPF_FIXED_PITCH set means a proportional face.
    EXPECT_EQ((requested.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);
  }
}

TEST(WineFonts, MarlettDrawsTheTitleBarButtons) {
  if (!UnderWine()) GTEST_SKIP() << "Windows has Marlett";
  const Face marlett = FaceFor(L"Marlett", SYMBOL_CHARSET, L"r");
  EXPECT_EQ(marlett.name, L"Marlett");
  EXPECT_EQ(marlett.metrics.tmCharSet, SYMBOL_CHARSET);
}

}  // namespace
}  // namespace pixmuta::gui_test
