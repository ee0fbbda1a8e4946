// ﾍﾙﾌﾟ's items for writing filters: the guide, opened beside the program, and the short list
// of the language in a dialog of its own. F1 asks for the guide as its item does.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/filter_guide.h"
#include "ui/logic/language_summary.h"
#include "ui/win_text.h"

namespace pixmuta::gui_test {
namespace {

std::wstring ItemText(HMENU menu, int position) {
  wchar_t text[100] = {};
  GetMenuStringW(menu, UINT(position), text, 100, MF_BYPOSITION);
  return text;
}

TEST(HelpMenu, OffersTheGuideAndTheListBeforeTheVersion) {
  AppSession session;
  HMENU help = GetSubMenu(GetMenu(ui::App().frame), 3);
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(GetMenuItemCount(help), 4);
  EXPECT_EQ(ItemText(help, 0), Wide("ﾌｨﾙﾀの書き方"));
  EXPECT_EQ(GetMenuItemID(help, 0), UINT(IDM_FILTER_GUIDE));
  EXPECT_EQ(ItemText(help, 1), Wide("式の一覧(&L)..."));
  EXPECT_EQ(GetMenuItemID(help, 1), UINT(IDM_LANGUAGE_LIST));
  EXPECT_EQ(GetMenuItemID(help, 2), UINT(0));  // the separator
  EXPECT_EQ(GetMenuItemID(help, 3), UINT(IDM_ABOUT));
}

TEST(HelpMenu, TheGuideIsFiltersHtmlBesideTheProgram) {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::filesystem::path expected =
      std::filesystem::path(module).parent_path() / L"filters.html";
  EXPECT_EQ(std::filesystem::path(ui::FilterGuidePath()), expected);
}

// How the user asks for the guide: its menu item, or F1 typed on the frame.
enum class GuideBy { kMenu, kF1 };

class MissingGuide : public ::testing::TestWithParam<GuideBy> {};

TEST_P(MissingGuide, IsSaidInABox) {
  ASSERT_FALSE(std::filesystem::exists(ui::FilterGuidePath()));
  AppSession session;
  BoxAnswers answers;
  answers.Push(IDOK);
  if (GetParam() == GuideBy::kMenu) {
    Command(IDM_FILTER_GUIDE);
  } else {
    FocusFrame();
    TypeChord({VK_F1});
  }
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("エラー"));
  EXPECT_EQ(answers.seen()[0].text, Wide(ui::kGuideMissingMessage));
  EXPECT_EQ(answers.seen()[0].icon, BoxIcon::kWarning);
}

INSTANTIATE_TEST_SUITE_P(By, MissingGuide, ::testing::Values(GuideBy::kMenu, GuideBy::kF1));

TEST(HelpMenu, TheListShowsTheLanguageWholeAndFitsItsLines) {
  AppSession session;
  BoxAnswers answers;
  std::wstring shown;
  bool fits = true;
  std::wstring widest;
  answers.PushAction([&](HWND box) {
    const HWND edit = GetDlgItem(box, IDC_LANGUAGE_TEXT);
    shown = WindowText(edit);
    // No line is wider than the edit leaves it, less its scroll bar.
    RECT client;
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    std::wistringstream lines(shown);
    for (std::wstring line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      SIZE size{};
      GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size);
      if (size.cx > client.right - 4) {
        fits = false;
        widest = line;
      }
    }
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_LANGUAGE_LIST);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("式の一覧"));
  EXPECT_EQ(shown, Wide(ui::LanguageSummary()));
  EXPECT_TRUE(fits) << "too wide: " << ui::SjisFromWide(widest.c_str());
}

}  // namespace
}  // namespace pixmuta::gui_test
