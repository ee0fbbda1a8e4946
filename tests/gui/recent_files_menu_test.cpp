// The recent files of the ﾌｧｲﾙ menu: the files last opened or saved, kept from one run to
// the next, numbered &1 to &8 above 終了, opened when chosen, and dropped once gone.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "remembered_helpers.h"
#include "resources/resource_ids.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

using RecentFilesMenu = RememberingTest;

// The menu label of entry number (from 1) for the file: the whole path, unless it is too
// long for the menu, when its middle gives way to "...".
void ExpectLabel(const std::wstring& label, int number, const fs::path& file) {
  const std::wstring start = L"&" + std::wstring(1, wchar_t(L'0' + number)) + L" ";
  EXPECT_EQ(label.substr(0, 3), start) << label;
  const std::wstring name = L"\\" + file.filename().wstring();
  ASSERT_GE(label.size(), name.size());
  EXPECT_EQ(label.substr(label.size() - name.size()), name) << label;
  const std::wstring path = file.wstring();
  if (path.size() <= 60) {
    EXPECT_EQ(label.substr(3), path);
  } else {
    EXPECT_NE(label.find(L"..."), std::wstring::npos) << label;
  }
}

void OpenWithTheDialog(BoxAnswers& answers, const fs::path& file) {
  answers.PushFileName(file);
  Command(IDM_OPEN);
  ASSERT_TRUE(PumpUntil([&] {
    return FrameTitle().find(file.filename().wstring()) != std::wstring::npos;
  })) << file;
}

// Three files, one of them of a Japanese name, opened with the Open dialog.
struct ThreeFiles {
  fs::path a, b, photo;
};

ThreeFiles WriteThreeFiles(const fs::path& dir) {
  ThreeFiles files{dir / "a.bmp", dir / "b.bmp", dir / L"写真.bmp"};
  const auto colour = [](int x, int y) { return Rgb{uint8_t(x * 50), uint8_t(y * 50), 3}; };
  WriteTestBmp(files.a, 3, 2, colour);
  WriteTestBmp(files.b, 4, 2, colour);
  WriteTestBmp(files.photo, 5, 2, colour);
  return files;
}

void OpenThreeFiles(const ThreeFiles& files) {
  AppSession session;
  BoxAnswers answers;
  EXPECT_TRUE(RecentLabels().empty());
  OpenWithTheDialog(answers, files.a);
  OpenWithTheDialog(answers, files.b);
  OpenWithTheDialog(answers, files.photo);
  // Listed at once, not only in the next run.
  EXPECT_EQ(RecentLabels().size(), 3u);
}

TEST_F(RecentFilesMenu, TheFilesOpenedAreListedNumberedInTheNextRun) {
  const ThreeFiles files = WriteThreeFiles(dir());
  OpenThreeFiles(files);
  // The store keeps the Japanese name as UTF-8.
  EXPECT_NE(testing::ReadFileText(store()).find(u8"\\写真.bmp\n"), std::string::npos);

  AppSession session;
  const std::vector<std::wstring> labels = RecentLabels();
  ASSERT_EQ(labels.size(), 3u);
  ExpectLabel(labels[0], 1, files.photo);
  ExpectLabel(labels[1], 2, files.b);
  ExpectLabel(labels[2], 3, files.a);

  // Alt+F, then 3, as a person picks the third.
  FocusFrame();
  TypeChord({VK_MENU, 'F'});
  TypeChord({'3'});
  ASSERT_TRUE(PumpUntil([] { return FrameTitle().find(L"a.bmp") != std::wstring::npos; }, 5000))
      << FrameTitle();
  EXPECT_EQ(CurrentImagePixels().width, 3);
  const std::vector<std::wstring> after = RecentLabels();
  ASSERT_EQ(after.size(), 3u);
  ExpectLabel(after[0], 1, files.a);
  ExpectLabel(after[1], 2, files.photo);
  ExpectLabel(after[2], 3, files.b);
}

TEST_F(RecentFilesMenu, ChoosingOneAsksToSaveAModifiedImageFirst) {
  const ThreeFiles files = WriteThreeFiles(dir());
  OpenThreeFiles(files);
  AppSession session;
  BoxAnswers answers;
  SetViewPathAndOpen(files.b);
  ui::ViewDocument()->modified = true;
  answers.PushCancel();
  Command(IDM_RECENT_FIRST + 2);  // a.bmp
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, Wide("現在の画像を保存しますか？"));
  EXPECT_NE(FrameTitle().find(L"b.bmp"), std::wstring::npos);
  answers.Push(IDNO);
  Command(IDM_RECENT_FIRST + 2);
  Pump();
  EXPECT_NE(FrameTitle().find(L"a.bmp"), std::wstring::npos);
}

TEST_F(RecentFilesMenu, AFileSavedComesFirstAndTheListKeepsEight) {
  std::vector<fs::path> names;
  for (int i = 0; i < 9; ++i) {
    names.push_back(dir() / ("f" + std::to_string(i) + ".bmp"));
    WriteTestBmp(names.back(), 2, 2, [](int, int) { return Rgb{1, 2, 3}; });
  }
  AppSession session;
  BoxAnswers answers;
  for (const fs::path& name : names) SetViewPathAndOpen(name);
  // The same file again, named in another case, is not listed twice.
  SetViewPathAndOpen(dir() / "F4.BMP");
  answers.PushFileName(dir() / "saved.bmp");
  Command(IDM_SAVE_AS);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(dir() / "saved.bmp"); }));
  const std::vector<std::wstring> labels = RecentLabels();
  ASSERT_EQ(labels.size(), 8u);
  ExpectLabel(labels[0], 1, dir() / "saved.bmp");
  ExpectLabel(labels[1], 2, dir() / "F4.BMP");
  ExpectLabel(labels[2], 3, names[8]);
  ExpectLabel(labels[7], 8, names[2]);
}

TEST_F(RecentFilesMenu, AnEntryWhoseFileIsGoneIsRemovedWithTheMessage) {
  const ThreeFiles files = WriteThreeFiles(dir());
  OpenThreeFiles(files);
  fs::remove(files.b);
  {
    AppSession session;
    BoxAnswers answers;
    answers.Push(IDOK);
    Command(IDM_RECENT_FIRST + 1);  // b.bmp
    Pump();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, Wide("エラー"));
    EXPECT_EQ(answers.seen()[0].text,
              Wide("ファイルが開けません") + L"\nb.bmp: the file cannot be read");
    EXPECT_EQ(FrameTitle(), L"Pixmuta");
    const std::vector<std::wstring> labels = RecentLabels();
    ASSERT_EQ(labels.size(), 2u);
    ExpectLabel(labels[0], 1, files.photo);
    ExpectLabel(labels[1], 2, files.a);
  }
  EXPECT_EQ(testing::ReadFileText(store()).find("b.bmp"), std::string::npos);
}

}  // namespace
}  // namespace pixmuta::gui_test
