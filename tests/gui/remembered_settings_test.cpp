// What the program keeps from one run to the next: the frame's place and maximised state,
// the modeless dialogs' places, the ﾌﾟﾚﾋﾞｭｰ box and the folders of the file dialogs, and a
// store that is missing, damaged or read-only. Each test names a store of its own through
// PIXMUTA_SETTINGS, and every run of the program is a session of its own.

#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "frame_helpers.h"
#include "gui_harness.h"
#include "remembered_helpers.h"
#include "resources/resource_ids.h"
#include "support/temp_dir.h"
#include "ui/app.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

void ExpectRect(const RECT& rect, int left, int top, int right, int bottom) {
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.right, right);
  EXPECT_EQ(rect.bottom, bottom);
}

void ExpectOnWorkArea(HWND window) {
  const RECT rect = WindowRectOf(window);
  const RECT work = WorkAreaOf(window);
  EXPECT_GE(rect.left, work.left);
  EXPECT_GE(rect.top, work.top);
  EXPECT_LE(rect.right, work.right);
  EXPECT_LE(rect.bottom, work.bottom);
}

using Remembered = RememberingTest;

TEST_F(Remembered, TheFrameOpensWhereItWasLeftAndMaximisedWhenItWas) {
  {
    AppSession session;
    SetWindowPos(ui::App().frame, nullptr, 140, 90, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  {
    AppSession session;
    const HWND frame = ui::App().frame;
    ExpectRect(WindowRectOf(frame), 140, 90, 780, 570);
    EXPECT_FALSE(IsZoomed(frame));
    ShowWindow(frame, SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(IsZoomed(frame));
  }
  {
    AppSession session;
    const HWND frame = ui::App().frame;
    EXPECT_TRUE(IsZoomed(frame));
    // Restored, it goes back to the place it had before it was maximised.
    ShowWindow(frame, SW_RESTORE);
    Pump();
    EXPECT_FALSE(IsZoomed(frame));
    ExpectRect(WindowRectOf(frame), 140, 90, 780, 570);
  }
}

// Windows ends the process after this message without destroying its windows.
TEST_F(Remembered, TheEndOfTheWindowsSessionStoresThePlacesAtOnce) {
  AppSession session;
  SetWindowPos(ui::App().frame, nullptr, 70, 60, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  Command(IDM_FILTER);
  Pump();
  SetWindowPos(ui::App().filterDialog, nullptr, 21, 32, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageW(ui::App().frame, WM_QUERYENDSESSION, 0, 0);
  SendMessageW(ui::App().frame, WM_ENDSESSION, TRUE, 0);
  const std::string text = testing::ReadFileText(store());
  EXPECT_NE(text.find("window=70,60,670,460\n"), std::string::npos) << text;
  EXPECT_NE(text.find("filter_dialog=21,32\n"), std::string::npos) << text;
}

TEST_F(Remembered, PlacesOffEveryMonitorAreBroughtBackOntoTheWorkArea) {
  WriteStore(
      "window=-6000,-5000,-5360,-4520\nfilter_dialog=9000,9000\nhistogram_dialog=-9000,40\n");
  AppSession session;
  const HWND frame = ui::App().frame;
  ExpectOnWorkArea(frame);
  const RECT rect = WindowRectOf(frame);
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);
  Command(IDM_FILTER);
  Command(IDM_HISTOGRAM);
  Pump();
  ASSERT_TRUE(IsWindowVisible(ui::App().filterDialog));
  ASSERT_TRUE(IsWindowVisible(ui::App().histogramDialog));
  ExpectOnWorkArea(ui::App().filterDialog);
  ExpectOnWorkArea(ui::App().histogramDialog);
  EXPECT_EQ(WindowRectOf(ui::App().histogramDialog).top, 40);
}

TEST_F(Remembered, TheDialogsPlacesAndThePreviewBoxAreKept) {
  {
    AppSession session;
    const HWND filterDialog = ui::App().filterDialog;
    EXPECT_NE(IsDlgButtonChecked(filterDialog, IDC_PREVIEW), BST_CHECKED);
    Command(IDM_FILTER);
    Pump();
    SetWindowPos(filterDialog, nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Click(GetDlgItem(filterDialog, IDC_PREVIEW), POINT{5, 5});
    ASSERT_TRUE(
        PumpUntil([&] { return IsDlgButtonChecked(filterDialog, IDC_PREVIEW) == BST_CHECKED; }));
    Command(IDM_HISTOGRAM);
    Pump();
    SetWindowPos(ui::App().histogramDialog, nullptr, 420, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Hidden again before the end: the place it was left at is still the one kept.
    SendMessageW(ui::App().histogramDialog, WM_COMMAND, IDCANCEL, 0);
    Pump();
  }
  {
    AppSession session;
    const HWND filterDialog = ui::App().filterDialog;
    EXPECT_EQ(IsDlgButtonChecked(filterDialog, IDC_PREVIEW), BST_CHECKED);
    Command(IDM_FILTER);
    Command(IDM_HISTOGRAM);
    Pump();
    const RECT filterRect = WindowRectOf(filterDialog);
    const RECT histogramRect = WindowRectOf(ui::App().histogramDialog);
    EXPECT_EQ(filterRect.left, 33);
    EXPECT_EQ(filterRect.top, 44);
    EXPECT_EQ(histogramRect.left, 420);
    EXPECT_EQ(histogramRect.top, 310);
  }
}

TEST_F(Remembered, TheOpenAndSaveDialogsStartInTheFoldersLastChosen) {
  const fs::path photos = dir() / "photos";
  const fs::path out = dir() / "out";
  fs::create_directories(photos);
  fs::create_directories(out);
  WriteTestBmp(photos / "a.bmp", 4, 3, [](int x, int y) {
    return Rgb{uint8_t(x * 60), uint8_t(y * 80), 9};
  });
  {
    AppSession session;
    BoxAnswers answers;
    answers.PushFileName(photos / "a.bmp");
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntil([] { return FrameTitle().find(L"a.bmp") != std::wstring::npos; }));
    answers.PushFileName(out / "b.bmp");
    Command(IDM_SAVE_AS);
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(out / "b.bmp"); }));
  }
  AppSession session;
  BoxAnswers answers;
  std::wstring openFolder, saveFolder;
  answers.PushAction([&](HWND dialog) {
    openFolder = DialogFolder(dialog);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(IDM_OPEN);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0 && !openFolder.empty(); }));
  EXPECT_TRUE(fs::equivalent(openFolder, photos)) << openFolder;

  // An image without a file of its own is offered the folder last saved in.
  SetViewPathAndOpen(photos / "a.bmp");
  Command(IDM_COPY);
  Command(IDM_PASTE);
  ASSERT_EQ(FrameTitle().find(L"a.bmp"), std::wstring::npos);
  answers.PushAction([&](HWND dialog) {
    saveFolder = DialogFolder(dialog);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(IDM_SAVE_AS);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0 && !saveFolder.empty(); }));
  EXPECT_TRUE(fs::equivalent(saveFolder, out)) << saveFolder;
}

TEST_F(Remembered, ARelativeStoreStaysInTheStartUpFolderWhenTheOpenDialogMoves) {
  const fs::path photos = dir() / "photos";
  fs::create_directories(photos);
  WriteTestBmp(photos / "a.bmp", 2, 2, [](int, int) { return Rgb{5, 6, 7}; });
  SetEnvironmentVariableW(L"PIXMUTA_SETTINGS", L"relative.ini");
  AppSession session;
  BoxAnswers answers;
  // As a person goes to another folder: its name typed into the name field first, which
  // moves the process's current folder there, then the file's.
  answers.PushAction([&](HWND dialog) {
    constexpr int kFileNameCombo = 0x47C;
    const HWND field = GetDlgItem(dialog, kFileNameCombo);
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(photos.wstring().c_str()));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"a.bmp"));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_OPEN);
  ASSERT_TRUE(PumpUntil([] { return FrameTitle().find(L"a.bmp") != std::wstring::npos; }));
  ASSERT_TRUE(fs::equivalent(fs::current_path(), photos));
  EXPECT_TRUE(fs::exists(session.dir() / "relative.ini"));
  EXPECT_FALSE(fs::exists(photos / "relative.ini"));
}

struct StoreCase {
  const char* what;
  std::string text;       // the store's bytes before the program starts
  bool readOnly = false;  // the store cannot be written
  bool folder = false;    // a folder stands where the store's file should be
};

class DamagedStore : public RememberingTest, public ::testing::WithParamInterface<StoreCase> {};

// The program starts without a message box, with the defaults for all that is damaged and
// the one good line of the store ("preview=1") taken, and keeps the image it opens; a store
// it cannot write stays as it was.
TEST_P(DamagedStore, TheProgramStartsWithTheDefaultsAndKeepsItsImage) {
  const StoreCase& c = GetParam();
  if (c.folder) {
    fs::create_directories(store());
  } else {
    WriteStore(c.text);
  }
  if (c.readOnly) fs::permissions(store(), fs::perms::owner_read);
  const fs::path image = dir() / "c.bmp";
  WriteTestBmp(image, 5, 2, [](int x, int) { return Rgb{uint8_t(x * 40), 7, 7}; });
  {
    AppSession session;
    BoxAnswers answers;  // any box fails the test
    const HWND frame = ui::App().frame;
    ASSERT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(FrameTitle(), L"Pixmuta");
    EXPECT_TRUE(RecentLabels().empty());
    EXPECT_FALSE(IsZoomed(frame));
    const UINT preview = IsDlgButtonChecked(ui::App().filterDialog, IDC_PREVIEW);
    EXPECT_EQ(preview, c.folder ? UINT(BST_UNCHECKED) : UINT(BST_CHECKED));
    SetViewPathAndOpen(image);
    EXPECT_NE(FrameTitle().find(L"c.bmp"), std::wstring::npos);
    EXPECT_EQ(CurrentImagePixels().width, 5);
    EXPECT_EQ(answers.seen().size(), 0u);
  }
  if (c.readOnly) {
    EXPECT_EQ(testing::ReadFileText(store()), c.text);
    fs::permissions(store(), fs::perms::owner_all);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DamagedStore,
    ::testing::Values(StoreCase{"binary", std::string("\0\xFF\xFE\x01window=1\0\npreview=1\n", 24)},
                      StoreCase{"damaged values",
                                "window=10,20,5\nwindow_maximised=maybe\npreview=1\npreview=on\n"
                                "recent=\xFF\xFE\nfilter_dialog=,\n"},
                      StoreCase{"read-only", "window_maximised=2\nrecent=\npreview=1\n", true},
                      StoreCase{"a folder", "", false, true}),
    [](const ::testing::TestParamInfo<StoreCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(Remembered, AReadOnlyStoreStillGivesItsPlaces) {
  WriteStore("window=100,120,740,600\n");
  fs::permissions(store(), fs::perms::owner_read);
  {
    AppSession session;
    ExpectRect(WindowRectOf(ui::App().frame), 100, 120, 740, 600);
    SetWindowPos(ui::App().frame, nullptr, 10, 10, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  EXPECT_EQ(testing::ReadFileText(store()), "window=100,120,740,600\n");
  fs::permissions(store(), fs::perms::owner_all);
}

}  // namespace
}  // namespace pixmuta::gui_test
