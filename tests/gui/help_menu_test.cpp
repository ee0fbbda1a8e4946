// ﾍﾙﾌﾟ's items for writing filters: the guide, opened beside the program, and the short list
// of the language in a dialog of its own. F1 asks for the guide as its item does.

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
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

// Checks the last popup of the frame's menu bar and the two commands it offers. ItemText reads
// labels by position, and Command triggers the items as a menu choice would. A BoxAnswers must
// exist with its answer queued before the command goes out, since it both records and closes the
// resulting box. FilterGuidePath links two tests: one fixes where it points, another needs nothing
// to exist there.
std::wstring ItemText(HMENU menu, int position) {
  wchar_t text[100] = {};
  GetMenuStringW(menu, UINT(position), text, 100, MF_BYPOSITION);
  return text;
}

TEST(HelpMenu, OffersTheGuideAndTheListBeforeTheVersion) {
  AppSession session;
  // Popups count from 0, so 3 is the fourth one; the frame exists only while the session lives.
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

// The guide the build puts beside pixmuta.exe, put beside this program for the test's length.
class GuideBesideTheProgram {
 public:
  explicit GuideBesideTheProgram(const std::filesystem::path& guide) {
    std::filesystem::copy_file(guide, ui::FilterGuidePath(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~GuideBesideTheProgram() {
    std::error_code error;
    std::filesystem::remove(ui::FilterGuidePath(), error);
  }
  GuideBesideTheProgram(const GuideBesideTheProgram&) = delete;
  GuideBesideTheProgram& operator=(const GuideBesideTheProgram&) = delete;
};

// While it lives, the shell opens an HTML file with a command that writes the path it was
// given into record. The file type's own program comes back after.
class RecordingBrowser {
 public:
  explicit RecordingBrowser(const std::filesystem::path& record) {
    HKEY type = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kType, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &type,
                    &disposition_);
    wchar_t previous[200] = {};
    DWORD size = sizeof previous;
    if (RegGetValueW(type, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, previous, &size) ==
        ERROR_SUCCESS) {
      previous_ = previous;
      hadPrevious_ = true;
    }
    RegCloseKey(type);
    const std::wstring command =
        L"C:\\windows\\system32\\cmd.exe /c echo \"%1\">\"" + record.wstring() + L"\"";
    SetDefault(kType, kProgram);
    SetDefault(kCommand, command);
  }
  ~RecordingBrowser() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProgramKey);
    if (disposition_ == REG_CREATED_NEW_KEY) {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, kType);
    } else if (hadPrevious_) {
      SetDefault(kType, previous_);
    }
  }
  RecordingBrowser(const RecordingBrowser&) = delete;
  RecordingBrowser& operator=(const RecordingBrowser&) = delete;

 private:
  static constexpr const wchar_t* kType = L"Software\\Classes\\.html";
  static constexpr const wchar_t* kProgram = L"PixmutaTest.Page";
  static constexpr const wchar_t* kProgramKey = L"Software\\Classes\\PixmutaTest.Page";
  static constexpr const wchar_t* kCommand =
      L"Software\\Classes\\PixmutaTest.Page\\shell\\open\\command";
  static void SetDefault(const wchar_t* key, const std::wstring& value) {
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, nullptr, REG_SZ, value.c_str(),
                    DWORD((value.size() + 1) * sizeof(wchar_t)));
  }
  DWORD disposition_ = 0;
  bool hadPrevious_ = false;
  std::wstring previous_;
};

std::wstring Lowered(std::wstring text) {
  for (wchar_t& c : text) c = towlower(c);
  return text;
}

// What the recording browser wrote: the path it was asked to open, without quotes.
std::wstring RecordedPath(const std::filesystem::path& record) {
  std::ifstream in(record);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
    line = line.substr(1, line.size() - 2);
  return std::wstring(line.begin(), line.end());
}

// The build puts the guide beside pixmuta.exe, with its pictures; the item opens the guide
// beside the program in the browser the system has for HTML.
class BuildsGuide : public ::testing::TestWithParam<GuideBy> {};

TEST_P(BuildsGuide, IsOpenedInTheBrowser) {
  const std::filesystem::path program = WinePath(PIXMUTA_PROGRAM_DIR);
  const std::filesystem::path guide = program / "filters.html";
  ASSERT_TRUE(std::filesystem::is_regular_file(program / "pixmuta.exe"));
  ASSERT_TRUE(std::filesystem::is_regular_file(guide)) << guide.string();
  EXPECT_TRUE(std::filesystem::is_regular_file(program / "gallery" / "sepia.png"));
  const GuideBesideTheProgram beside(guide);
  AppSession session;
  const std::filesystem::path record = session.dir() / "opened.txt";
  const RecordingBrowser browser(record);
  if (GetParam() == GuideBy::kMenu) {
    Command(IDM_FILTER_GUIDE);
  } else {
    FocusFrame();
    TypeChord({VK_F1});
  }
  // No box comes (one would fail the test); the browser is given the guide's path.
  ASSERT_TRUE(PumpUntil([&] { return !RecordedPath(record).empty(); }, 5000));
  EXPECT_EQ(Lowered(ui::FilterGuidePath()), Lowered(RecordedPath(record)));
}

INSTANTIATE_TEST_SUITE_P(By, BuildsGuide, ::testing::Values(GuideBy::kMenu, GuideBy::kF1));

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
    // A fresh DC carries the system font; without selecting the edit's own font the widths would
    // be measured in the wrong one.
    HDC dc = GetDC(edit);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    std::wistringstream lines(shown);
    for (std::wstring line; std::getline(lines, line);) {
      // Lines in an edit end in CR LF and getline cuts only at LF, so the CR left over would be
      // measured too.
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
    // Posted, not sent, so the dialog closes after this action has returned.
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
