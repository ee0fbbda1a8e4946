// Save as: a file of a format the program writes offered under its own name and type, one
// of a format it does not write offered as BMP, the name following the type chosen, and a
// typed name the program cannot write refused, so that a file's bytes always match its
// extension.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

constexpr int kTypeCombo = 0x470;      // cmb1: the list of file types
constexpr int kFileNameCombo = 0x47C;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1

HWND NameField(HWND dialog) {
  HWND field = GetDlgItem(dialog, kFileNameCombo);
  return field ? field : GetDlgItem(dialog, kFileNameEdit);
}

int ChosenType(HWND dialog) {
  return int(SendMessageW(GetDlgItem(dialog, kTypeCombo), CB_GETCURSEL, 0, 0));
}

// Chooses entry index (0-based) of the type list as a click would.
void ChooseType(HWND dialog, int index) {
  HWND combo = GetDlgItem(dialog, kTypeCombo);
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  for (WORD notification : {CBN_SELCHANGE, CBN_SELENDOK}) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kTypeCombo, notification),
                 reinterpret_cast<LPARAM>(combo));
  }
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path Fixture(const char* name) {
  return fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name;
}

// The mean difference of two images' channels (a large figure when their sizes differ).
double MeanError(const ImagePixels& a, const ImagePixels& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1e9;
  double total = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const Rgb& p = a.pixels[i];
    const Rgb& q = b.pixels[i];
    total += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
  }
  return total / (3.0 * double(a.pixels.size()));
}

bool IsJpeg(const std::string& bytes) { return bytes.compare(0, 3, "\xFF\xD8\xFF") == 0; }

// The dialog's name field and type as it opened, and after each type chosen in turn.
struct DialogSeen {
  std::wstring name;
  int type = -1;
  std::vector<std::wstring> namesAfter;
};

// A session with a copy of a fixture open under its own name in the session's folder.
class SaveAsFromAFile : public ::testing::Test {
 protected:
  void OpenCopy(const char* fixture, const char* name) {
    file_ = session_.dir() / name;
    fs::copy_file(Fixture(fixture), file_);
    bytes_ = FileBytes(file_);
    OpenByPath(file_);
    ASSERT_TRUE(HasOpenImage());
  }

  // Opens Save as, notes what it shows, chooses the types in turn, then presses OK or Cancel.
  DialogSeen SaveAsChoosing(std::vector<int> types, bool ok, BoxAnswers& answers) {
    DialogSeen seen;
    answers.PushAction([&seen, types, ok](HWND dialog) {
      seen.name = WindowText(NameField(dialog));
      seen.type = ChosenType(dialog);
      for (int type : types) {
        ChooseType(dialog, type);
        seen.namesAfter.push_back(WindowText(NameField(dialog)));
      }
      PostMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    });
    Command(IDM_SAVE_AS);
    Pump();
    return seen;
  }

  void ExpectFileUntouched() { EXPECT_EQ(bytes_, FileBytes(file_)); }

  AppSession session_;
  fs::path file_;
  std::string bytes_;
};

TEST_F(SaveAsFromAFile, AGifIsOfferedAsBmpAndEnterWritesABmpBesideIt) {
  OpenCopy("frames.gif", "photo.gif");
  const ImagePixels shown = CurrentImagePixels();
  BoxAnswers answers;
  const DialogSeen seen = SaveAsChoosing({}, true, answers);
  ASSERT_EQ(1u, answers.seen().size());  // no question: photo.bmp is new
  EXPECT_EQ(L"photo.bmp", seen.name);
  EXPECT_EQ(0, seen.type);
  const fs::path bmp = session_.dir() / "photo.bmp";
  EXPECT_EQ("BM", FileBytes(bmp).substr(0, 2));
  EXPECT_EQ(shown.pixels, ReadImagePixels(bmp).pixels);
  ExpectFileUntouched();
}

TEST_F(SaveAsFromAFile, APngIsOfferedUnderItsOwnNameAndType) {
  OpenCopy("rgb.png", "picture.png");
  BoxAnswers answers;
  const DialogSeen seen = SaveAsChoosing({}, false, answers);
  EXPECT_EQ(L"picture.png", seen.name);
  EXPECT_EQ(1, seen.type);
  ExpectFileUntouched();
}

// A smooth picture, such as JPEG keeps well.
Rgb Smooth(int x, int y) {
  return {std::uint8_t(40 + x * 3), std::uint8_t(30 + y * 4), std::uint8_t(200 - x - y)};
}

TEST_F(SaveAsFromAFile, TheJpegEntryWritesAJpegThatIsThenOfferedUnderItsOwnName) {
  WriteTestBmp(session_.dir() / "smooth.bmp", 64, 48, Smooth);
  OpenByPath(session_.dir() / "smooth.bmp");
  ASSERT_TRUE(HasOpenImage());
  const ImagePixels shown = CurrentImagePixels();
  {
    BoxAnswers answers;
    const DialogSeen seen = SaveAsChoosing({2}, true, answers);
    EXPECT_EQ(std::vector<std::wstring>{L"smooth.jpg"}, seen.namesAfter);
  }
  const fs::path jpeg = session_.dir() / "smooth.jpg";
  const std::string first = FileBytes(jpeg);
  EXPECT_TRUE(IsJpeg(first));
  EXPECT_LT(MeanError(shown, ReadImagePixels(jpeg)), 2.5);

  // Opened again and filtered, it is offered as smooth.jpg and rewritten as JPEG.
  OpenByPath(jpeg);
  ASSERT_TRUE(HasOpenImage());
  RunViewFilter("255-r", "g", "b");
  const ImagePixels filtered = CurrentImagePixels();
  std::wstring name;
  int type = -1;
  BoxAnswers answers;
  answers.PushAction([&name, &type](HWND dialog) {
    name = WindowText(NameField(dialog));
    type = ChosenType(dialog);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  answers.Push(IDYES);  // smooth.jpg is there: replace it
  Command(IDM_SAVE_AS);
  Pump();
  ASSERT_EQ(2u, answers.seen().size());
  EXPECT_EQ(L"smooth.jpg", name);
  EXPECT_EQ(2, type);
  const std::string second = FileBytes(jpeg);
  EXPECT_TRUE(IsJpeg(second));
  EXPECT_NE(first, second);
  EXPECT_LT(MeanError(filtered, ReadImagePixels(jpeg)), 2.5);
  EXPECT_FALSE(IsModified());
}

TEST_F(SaveAsFromAFile, TheNameFollowsTheTypeChosenAndIsWrittenInIt) {
  OpenCopy("frames.gif", "photo.gif");
  const ImagePixels shown = CurrentImagePixels();
  BoxAnswers answers;
  const DialogSeen seen = SaveAsChoosing({1, 2, 0, 1}, true, answers);
  EXPECT_EQ((std::vector<std::wstring>{L"photo.png", L"photo.jpg", L"photo.bmp", L"photo.png"}),
            seen.namesAfter);
  const fs::path png = session_.dir() / "photo.png";
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), FileBytes(png).substr(0, 8));
  EXPECT_EQ(shown.pixels, ReadImagePixels(png).pixels);
  EXPECT_FALSE(fs::exists(session_.dir() / "photo.bmp"));
  EXPECT_FALSE(fs::exists(session_.dir() / "photo.jpg"));
  ExpectFileUntouched();
}

TEST_F(SaveAsFromAFile, ATypedNameTakesTheTypeChosenAfterIt) {
  OpenCopy("plain.jpg", "photo.jpg");
  const struct {
    const wchar_t* typed;
    const wchar_t* shown;  // once PNG is chosen
  } cases[] = {{L"first", L"first.png"}, {L"second.jpg", L"second.png"}};
  for (const auto& c : cases) {
    std::wstring shown;
    BoxAnswers answers;
    answers.PushAction([&c, &shown](HWND dialog) {
      SendMessageW(NameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
      ChooseType(dialog, 1);
      shown = WindowText(NameField(dialog));
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(IDM_SAVE_AS);
    Pump();
    EXPECT_EQ(c.shown, shown);
  }
  for (const char* written : {"first.png", "second.png"})
    EXPECT_EQ(std::string("\x89PNG", 4), FileBytes(session_.dir() / written).substr(0, 4));
  EXPECT_FALSE(fs::exists(session_.dir() / "second.jpg"));
}

TEST_F(SaveAsFromAFile, AFileOpenedByARelativeNameIsOfferedInItsOwnFolder) {
  // The dialog last showed another folder.
  fs::create_directory(session_.dir() / "elsewhere");
  WriteTestBmp(session_.dir() / "start.bmp", 3, 2, PositionColour);
  OpenByPath(session_.dir() / "start.bmp");
  {
    BoxAnswers answers;
    answers.PushFileName(WinePath(session_.dir() / "elsewhere" / "first.bmp"));
    Command(IDM_SAVE_AS);
    Pump();
  }
  ASSERT_TRUE(fs::exists(session_.dir() / "elsewhere" / "first.bmp"));
  // As a name on the command line opens it: relative to the start-up folder.
  ASSERT_TRUE(SetCurrentDirectoryW(session_.dir().c_str()));
  fs::copy_file(Fixture("frames.gif"), session_.dir() / "photo.gif");
  OpenByPath(L"photo.gif");
  ASSERT_TRUE(HasOpenImage());
  BoxAnswers answers;
  const DialogSeen seen = SaveAsChoosing({}, true, answers);
  EXPECT_EQ(L"photo.bmp", seen.name);
  EXPECT_EQ("BM", FileBytes(session_.dir() / "photo.bmp").substr(0, 2));
  EXPECT_FALSE(fs::exists(session_.dir() / "elsewhere" / "photo.bmp"));
}

// The file dialog over which a message box is open, and the name to type in it once the
// box is closed.
HWND dialogUnderBox = nullptr;
bool dialogStayed = false;

void CALLBACK RetypeInTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  dialogStayed = IsWindow(dialogUnderBox);
  if (!dialogStayed) return;
  SendMessageW(NameField(dialogUnderBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"retyped"));
  PostMessageW(dialogUnderBox, WM_COMMAND, IDOK, 0);
}

TEST_F(SaveAsFromAFile, ANameOfAFormatNotWrittenIsRefusedWithTheDialogOpen) {
  OpenCopy("frames.gif", "photo.gif");
  RunViewFilter("255-r", "g", "b");
  ASSERT_TRUE(IsModified());
  const ImagePixels shown = CurrentImagePixels();
  struct Case {
    const char* name;
    bool exists;  // the dialog asks first whether to replace it
  } cases[] = {{"x.tif", false}, {"photo.gif", true}, {"x.PNG.gif", false}, {"notes.txt", false}};
  for (const Case& c : cases) {
    const fs::path retyped = session_.dir() / "retyped.bmp";
    fs::remove(retyped);
    dialogStayed = false;
    BoxAnswers answers;
    answers.PushAction([&c, this](HWND dialog) {
      dialogUnderBox = dialog;
      SendMessageW(NameField(dialog), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(WinePath(session_.dir() / c.name).c_str()));
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    if (c.exists) answers.Push(IDYES);
    answers.PushAction([](HWND box) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      SetTimer(nullptr, 0, 200, RetypeInTheDialog);
    });
    Command(IDM_SAVE_AS);
    Pump();
    ASSERT_EQ(c.exists ? 3u : 2u, answers.seen().size()) << c.name;
    const SeenBox& box = answers.seen().back();
    EXPECT_EQ(Wide("エラー"), box.caption) << c.name;
    EXPECT_EQ(Wide("この形式では保存できません"), box.text) << c.name;
    EXPECT_EQ(BoxIcon::kWarning, box.icon) << c.name;
    EXPECT_EQ(c.exists, fs::exists(session_.dir() / c.name)) << c.name;
    // The user could type another name in the same dialog, and that one was written.
    EXPECT_TRUE(dialogStayed) << c.name;
    EXPECT_EQ(shown.pixels, ReadImagePixels(retyped).pixels) << c.name;
  }
  ExpectFileUntouched();
  // Nothing was written under the names refused, nor under another name made of them.
  std::vector<std::wstring> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(session_.dir())) {
    const std::wstring name = entry.path().filename().wstring();
    if (name.rfind(L"x.", 0) == 0 || name.rfind(L"notes", 0) == 0 || name.rfind(L"photo", 0) == 0)
      files.push_back(name);
  }
  EXPECT_EQ(std::vector<std::wstring>{L"photo.gif"}, files);
}

}  // namespace
}  // namespace pixmuta::gui_test
