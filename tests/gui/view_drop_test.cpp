// Files dropped on the frame: a real HDROP posted as the shell posts it. The first file opens
// by the road of Open, after the save question when the image is modified.

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

const char kSaveQuestion[] = "現在の画像を保存しますか？";

// The block the shell hands over: a DROPFILES header, then the wide paths, each ended by a
// NUL, and one more NUL. The receiver frees it with DragFinish.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  // Starts at 1 for the NUL that ends the list; paths of 1 and 2 characters give 1 + 2 + 3 = 6.
  std::size_t chars = 1;
  for (const std::wstring& path : paths) chars += path.size() + 1;
  // GHND makes the block movable and fills it with zeros. The zeros matter: the loop below copies
  // only the characters, so every ending NUL comes from here.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  // pFiles is the offset of the path list from the start of the block, not a pointer.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
  for (const std::wstring& path : paths) {
    std::memcpy(out, path.c_str(), path.size() * sizeof(wchar_t));
    // Steps over the path and the zero after it, which becomes its terminator.
    out += path.size() + 1;
  }
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

// Posts the files to the frame in the order given and pumps until the drop is handled. A failed
// assertion here leaves only this helper, not the test that called it.
void Drop(const std::vector<std::filesystem::path>& files) {
  std::vector<std::wstring> paths;
  for (const std::filesystem::path& file : files) paths.push_back(WinePath(file).wstring());
  ASSERT_TRUE(
      PostMessageW(ui::App().frame, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0));
  Pump();
}

// Single-colour images, so that one pixel read from the window tells which file is shown.
Rgb Red(int, int) { return Rgb{250, 10, 10}; }
Rgb Blue(int, int) { return Rgb{10, 10, 250}; }

// The two files differ in name, size and colour, so the title and the pixel each show on their own
// that the first was taken. With no modified image open, no box may appear.
TEST(ViewDrop, TheFirstOfTheDroppedFilesOpens) {
  AppSession session;
  BoxAnswers answers;
  const std::filesystem::path first = session.dir() / "first.bmp";
  const std::filesystem::path second = session.dir() / "second.bmp";
  WriteTestBmp(first, 7, 5, Red);
  WriteTestBmp(second, 9, 3, Blue);
  Drop({first, second});
  ASSERT_TRUE(HasOpenImage());
  EXPECT_EQ(Wide("Pixmuta - first.bmp [7×5] (100％)"), FrameTitle());
  EXPECT_EQ(Red(0, 0), ToRgb(WindowPixel(ViewWindow(), 3, 3)));
  EXPECT_FALSE(IsModified());
  EXPECT_TRUE(answers.seen().empty());
}

TEST(ViewDrop, AFileThatCannotBeOpenedShowsTheOpenMessage) {
  AppSession session;
  BoxAnswers answers;
  answers.Push(IDOK);
  const std::filesystem::path text = session.dir() / "notes.txt";
  std::FILE* file = _wfopen(text.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  std::fputs("not an image\n", file);
  std::fclose(file);
  Drop({text});
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(Wide("エラー"), answers.seen()[0].caption);
  EXPECT_EQ(OpenFailureHead("ファイルが開けません", text) +
                Wide("its contents are damaged or not an image the program reads"),
            answers.seen()[0].text);
  EXPECT_FALSE(HasOpenImage());
  EXPECT_EQ(L"Pixmuta", FrameTitle());
}

TEST(ViewDrop, APathLongerThanThePathBufferIsRefusedNotCut) {
  AppSession session;
  BoxAnswers answers;
  answers.Push(IDOK);
  OpenTestImage(session, 4, 4, Red);
  // 3 + 300 + 4 = 307 characters, more than MAX_PATH's 260. The drop is posted directly instead of
  // through Drop, so the path goes out exactly as written, without WinePath.
  const std::wstring longPath = L"C:\\" + std::wstring(300, L'a') + L".bmp";
  ASSERT_TRUE(PostMessageW(ui::App().frame, WM_DROPFILES,
                           reinterpret_cast<WPARAM>(MakeDrop({longPath})), 0));
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(Wide("ファイルが開けません"), answers.seen()[0].text);
  // Nothing was given up for it.
  EXPECT_TRUE(HasOpenImage());
  // The old title shows that the open image was kept and that no shortened path took its place.
  EXPECT_EQ(Wide("Pixmuta - test.bmp [4×4] (100％)"), FrameTitle());
}

// A modified image, then a file dropped on the frame.
class DropOnModified : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filter makes red 255 - 250 = 5, so the modified image can be told from its own file
    // (250, 10, 10) and from the dropped one (10, 10, 250).
    OpenTestImage(session_, 6, 4, Red);
    RunViewFilter("255-r", "g", "b");
    ASSERT_TRUE(IsModified());
    dropped_ = session_.dir() / "dropped.bmp";
    WriteTestBmp(dropped_, 5, 5, Blue);
  }

  AppSession session_;
  std::filesystem::path dropped_;
};

// One answer to the save question and what must follow. Yes has a test of its own below, because
// it also needs a file name.
struct DropAnswer {
  const char* name;
  int answer;
  bool opens;  // the dropped file replaces the image
};

// TEST_P needs the parameter interface beside the fixture; SetUp is inherited, so each answer
// starts from a freshly modified image.
class DropAnswers : public DropOnModified, public ::testing::WithParamInterface<DropAnswer> {};

TEST_P(DropAnswers, TheSaveQuestionComesFirst) {
  BoxAnswers answers;
  answers.Push(GetParam().answer);
  Drop({dropped_});
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(L"Pixmuta", answers.seen()[0].caption);
  EXPECT_EQ(Wide(kSaveQuestion), answers.seen()[0].text);
  if (GetParam().opens) {
    EXPECT_EQ(Wide("Pixmuta - dropped.bmp [5×5] (100％)"), FrameTitle());
    EXPECT_EQ(Blue(0, 0), ToRgb(WindowPixel(ViewWindow(), 2, 2)));
    EXPECT_FALSE(IsModified());
  } else {
    EXPECT_EQ(Wide("Pixmuta - test.bmp [6×4] (100％)"), FrameTitle());
    // The filtered red of 5 shows that Cancel kept the changes as well as the file name.
    EXPECT_EQ((Rgb{5, 10, 10}), ToRgb(WindowPixel(ViewWindow(), 2, 2)));
    EXPECT_TRUE(IsModified());
  }
}

// The name of each case becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, DropAnswers,
                         ::testing::Values(DropAnswer{"No", IDNO, true},
                                           DropAnswer{"Cancel", IDCANCEL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropOnModified, YesSavesTheImageThenOpensTheDroppedFile) {
  const std::filesystem::path saved = session_.dir() / "saved.bmp";
  BoxAnswers answers;
  // Answers are queued in the order the boxes appear: first the save question, then the file
  // dialog.
  answers.Push(IDYES);
  answers.PushFileName(WinePath(saved));
  Drop({dropped_});
  ASSERT_EQ(2u, answers.seen().size());
  EXPECT_TRUE(answers.seen()[1].fileDialog);
  const ImagePixels written = ReadImagePixels(saved);
  ASSERT_EQ(6, written.width);
  // Red 5 proves that the filtered pixels were written, and not the ones first loaded.
  EXPECT_EQ((Rgb{5, 10, 10}), written.at(1, 1));
  EXPECT_EQ(Wide("Pixmuta - dropped.bmp [5×5] (100％)"), FrameTitle());
}

TEST_F(DropOnModified, RefusedWhileAFilterRuns) {
  const std::filesystem::path large = session_.dir() / "large.bmp";
  WriteTestBmp(large, 1500, 1500, PositionColour);
  OpenByPath(large);
  HWND dialog = ui::App().filterDialog;
  SetDlgItemTextW(dialog, IDC_RED_EDIT, L"for(i=0,i<200,i=i+1,r)");
  SetDlgItemTextW(dialog, IDC_GREEN_EDIT, L"g");
  SetDlgItemTextW(dialog, IDC_BLUE_EDIT, L"b");
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ui::ViewDocument()->running);
  BoxAnswers answers;
  Drop({dropped_});
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_EQ(1500, ui::ViewDocument()->imageW());
  ui::ViewRunner()->Stop();
  Pump();
}

}  // namespace
}  // namespace pixmuta::gui_test
