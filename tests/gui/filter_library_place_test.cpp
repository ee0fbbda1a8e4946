// Where the Windows program keeps the filter library: found once at start-up, in the
// start-up folder or under %APPDATA%, and kept there when the Open dialog moves the
// current folder to another image's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "filter_dialog_helpers.h"
#include "support/temp_dir.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

namespace fs = std::filesystem;

// Saves the dialog's filter under name through the name dialog.
void SaveAs(const std::wstring& name) {
  BoxAnswers answers;
  answers.PushAction([name](HWND dialog) {
    SetDlgItemTextW(dialog, IDC_NAME_EDIT, name.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
}

// As a person opens an image of another folder: types the folder into the Open dialog's
// name field and goes there, then types the file's name. Going to a folder moves the
// process's current folder with it.
void OpenThroughTheDialog(const fs::path& image) {
  BoxAnswers answers;
  answers.PushAction([image](HWND dialog) {
    constexpr int kFileNameCombo = 0x47C;
    const HWND field = GetDlgItem(dialog, kFileNameCombo);
    const std::wstring folder = image.parent_path().wstring();
    const std::wstring name = image.filename().wstring();
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_OPEN);
  ASSERT_TRUE(PumpUntil(HasOpenImage));
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_TRUE(answers.seen()[0].fileDialog);
}

struct LibraryCase {
  const char* where;
  fs::path (*file)(const AppSession& session);
};

const LibraryCase kLibraryCases[] = {
    {"StartUpFolder", [](const AppSession& session) { return session.dir() / "pixmuta.ini"; }},
    {"AppData",
     [](const AppSession& session) { return session.appData() / "Pixmuta" / "pixmuta.ini"; }},
};

class FilterLibraryPlace : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(FilterLibraryPlace, ASaveAfterOpeningAnotherFoldersImageGoesToTheLibraryFoundAtStart) {
  const std::string gallery =
      testing::ReadFileText(WinePath(fs::path(PIXMUTA_SOURCE_DIR) / "samples" / "pixmuta.ini"));
  fs::path library;
  AppSession session(L"", [&](const AppSession& starting) {
    library = GetParam().file(starting);
    fs::create_directories(library.parent_path());
    testing::WriteFileText(library, gallery);
  });
  ShowFilterDialog();
  const std::vector<std::wstring> before = ListEntries();
  ASSERT_EQ(before.size(), 38u);

  testing::TempDir elsewhere;
  WriteTestBmp(elsewhere / "photo.bmp", 4, 3, PositionColour);
  OpenThroughTheDialog(elsewhere / "photo.bmp");
  TypeExpressions({L"255-r", L"g", L"b"});
  SaveAs(L"赤の反転");

  const std::string saved = testing::ReadFileText(library);
  EXPECT_EQ(saved.compare(0, gallery.size(), gallery), 0) << "the gallery's filters have changed";
  EXPECT_EQ(saved.size() < gallery.size() ? "" : saved.substr(gallery.size()),
            "#赤の反転\r\n255-r\r\ng\r\nb\r\n");
  EXPECT_FALSE(fs::exists(elsewhere / "pixmuta.ini"));
  const std::vector<std::wstring> after = ListEntries();
  EXPECT_EQ(after.size(), before.size() + 1);
  const std::size_t kept = std::size_t(std::count_if(before.begin(), before.end(), [&](auto& name) {
    return std::find(after.begin(), after.end(), name) != after.end();
  }));
  EXPECT_EQ(kept, before.size()) << "names of the gallery left the list";
  EXPECT_NE(std::find(after.begin(), after.end(), L"赤の反転"), after.end());

  // Chosen from the list, the gallery's filters still load.
  const auto invert = std::find(after.begin(), after.end(), L"Invert");
  ASSERT_NE(invert, after.end());
  Click(IDC_DEFAULT);
  ChooseListEntry(int(invert - after.begin()));
  EXPECT_EQ(ShownExpressions(), (Expressions{L"255-r", L"255-g", L"255-b"}));
}

INSTANTIATE_TEST_SUITE_P(Places, FilterLibraryPlace, ::testing::ValuesIn(kLibraryCases),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) {
                           return std::string(info.param.where);
                         });

TEST(FilterLibraryPlaceNone, WithNoLibraryTheFirstSaveMakesOneInTheStartUpFolder) {
  AppSession session;
  testing::TempDir elsewhere;
  WriteTestBmp(elsewhere / "photo.bmp", 4, 3, PositionColour);
  OpenThroughTheDialog(elsewhere / "photo.bmp");
  ShowFilterDialog();
  TypeExpressions({L"r", L"b", L"g"});
  SaveAs(L"swap");

  EXPECT_EQ(testing::ReadFileText(session.dir() / "pixmuta.ini"), "#swap\r\nr\r\nb\r\ng\r\n");
  EXPECT_FALSE(fs::exists(elsewhere / "pixmuta.ini"));
  // The settings store lives beside the user's library, but the library is not made there.
  EXPECT_FALSE(fs::exists(session.appData() / "Pixmuta" / "pixmuta.ini"));
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>{L"swap"});
}

}  // namespace
}  // namespace pixmuta::gui_test
