// The Open and Save as dialogs as a person meets them: the type lists, the default
// extension, the read-only box hidden, the create and overwrite questions; and Save as PNG,
// chosen by the entry or by the extension typed, read back to the same pixels.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "image/wic_formats.h"
#include "resources/resource_ids.h"
#include "ui/logic/file_types.h"
#include "ui/win_text.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

constexpr int kTypeCombo = 0x470;      // cmb1: the list of file types
constexpr int kReadOnlyBox = 0x410;    // chx1
constexpr int kFileNameCombo = 0x47C;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1

// What a file dialog showed in its type list.
struct TypeList {
  std::vector<std::wstring> labels;
  std::vector<std::wstring> patterns;  // as Wine's dialog keeps them with each entry
  int selected = -1;
  bool readOnlyBoxShown = true;
};

TypeList ReadTypeList(HWND dialog) {
  TypeList list;
  HWND combo = GetDlgItem(dialog, kTypeCombo);
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
    std::wstring label(std::size_t(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(label.data()));
    label.resize(std::size_t(length));
    list.labels.push_back(label);
    const LRESULT data = SendMessageW(combo, CB_GETITEMDATA, i, 0);
    list.patterns.push_back(data != CB_ERR && data != 0 ? reinterpret_cast<const wchar_t*>(data)
                                                        : L"");
  }
  list.selected = int(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  HWND readOnly = GetDlgItem(dialog, kReadOnlyBox);
  list.readOnlyBoxShown = readOnly && IsWindowVisible(readOnly);
  return list;
}

void TypeName(HWND dialog, const std::wstring& name) {
  HWND field = GetDlgItem(dialog, kFileNameCombo);
  if (!field) field = GetDlgItem(dialog, kFileNameEdit);
  SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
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

// The file dialog of the moment, to be cancelled once a question over it is answered.
HWND questionedDialog = nullptr;

void CALLBACK CancelQuestionedDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (IsWindow(questionedDialog)) PostMessageW(questionedDialog, WM_COMMAND, IDCANCEL, 0);
}

// Answers a question with No, then cancels the file dialog it came from.
void NoThenCancel(HWND question) {
  PostMessageW(question, WM_COMMAND, IDNO, 0);
  SetTimer(nullptr, 0, 200, CancelQuestionedDialog);
}

std::wstring WideText(const std::string& sjis) { return Wide(sjis.c_str()); }

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WicDialogs, OpenListsEveryFormatThenEachFamilyThenAllFiles) {
  AppSession session;
  TypeList list;
  BoxAnswers answers;
  answers.PushAction([&list](HWND dialog) {
    list = ReadTypeList(dialog);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(IDM_OPEN);
  ASSERT_TRUE(PumpUntil([&answers] { return answers.pending() == 0 && !answers.seen().empty(); }));
  Pump();
  ASSERT_TRUE(answers.seen()[0].fileDialog);
  EXPECT_FALSE(list.readOnlyBoxShown);
  ASSERT_GE(list.labels.size(), 7u);
  EXPECT_EQ(0, list.selected);
  // The first entry names the own formats and then the common ones WIC brings.
  EXPECT_EQ(0u,
            list.labels[0].find(Wide("画像ﾌｧｲﾙ (bmp,ppm,pgm,png,jpg,jpeg,jpe,jfif,gif,tif,tiff")))
      << ui::SjisFromWide(list.labels[0].c_str());
  EXPECT_EQ(0u, list.patterns[0].find(
                    L"*.bmp;*.ppm;*.pgm;*.png;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.tif;*.tiff"));
  const std::vector<std::wstring> families = {
      Wide("BMP ﾌｧｲﾙ (bmp)"), Wide("PPM/PGM ﾌｧｲﾙ (ppm,pgm)"),
      Wide("PNG ﾌｧｲﾙ (png)"), Wide("JPEG ﾌｧｲﾙ (jpg,jpeg,jpe,jfif)"),
      Wide("GIF ﾌｧｲﾙ (gif)"), Wide("TIFF ﾌｧｲﾙ (tif,tiff)")};
  for (std::size_t i = 0; i < families.size(); ++i) EXPECT_EQ(families[i], list.labels[i + 1]);
  EXPECT_EQ(L"*.jpg;*.jpeg;*.jpe;*.jfif", list.patterns[4]);
  EXPECT_EQ(Wide("すべてのﾌｧｲﾙ (*.*)"), list.labels.back());
  EXPECT_EQ(L"*.*", list.patterns.back());
  // Every entry is the list made from the decoders this machine has.
  const std::vector<ui::FileTypeEntry> made = ui::OpenDialogTypes(image::WicDecoderExtensions());
  ASSERT_EQ(made.size(), list.labels.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(WideText(made[i].label), list.labels[i]);
    EXPECT_EQ(WideText(made[i].patterns), list.patterns[i]);
  }
}

TEST(WicDialogs, OpenAddsTheDefaultExtensionAndAsksBeforeAMissingFile) {
  AppSession session;
  WriteTestBmp(session.dir() / "sample.bmp", 3, 2, PositionColour);
  {
    // "sample" is sample.bmp.
    BoxAnswers answers;
    answers.PushFileName(WinePath(session.dir() / "sample"));
    Command(IDM_OPEN);
    ASSERT_TRUE(PumpUntil(HasOpenImage));
    EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - sample.bmp [")));
  }
  // A name that no file has: the dialog asks whether to create it; No keeps it open.
  BoxAnswers answers;
  answers.PushAction([](HWND dialog) {
    questionedDialog = dialog;
    TypeName(dialog, WinePath(fs::current_path() / "missing.png").wstring());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  answers.PushAction(NoThenCancel);
  Command(IDM_OPEN);
  Pump();
  ASSERT_EQ(2u, answers.seen().size());
  EXPECT_TRUE(answers.seen()[0].fileDialog);
  EXPECT_FALSE(answers.seen()[1].fileDialog);
  EXPECT_FALSE(answers.seen()[1].text.empty());
  // Cancelled: the image open before stays.
  EXPECT_TRUE(HasOpenImage());
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - sample.bmp [")));
}

constexpr int kWidth = 6;
constexpr int kHeight = 4;

class SaveAsPng : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTestBmp(session_.dir() / "source.bmp", kWidth, kHeight, PositionColour);
    OpenByPath(session_.dir() / "source.bmp");
    ASSERT_TRUE(HasOpenImage());
    RunViewFilter("255-r", "g", "b");
    ASSERT_TRUE(IsModified());
    shown_ = CurrentImagePixels();
  }

  // The file is an 8-bit RGB PNG of the image's pixels.
  void ExpectPngOfTheImage(const fs::path& path) {
    const std::string bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), bytes.substr(0, 8));
    EXPECT_EQ(8, bytes[24]) << "bit depth";
    EXPECT_EQ(2, bytes[25]) << "colour type";
    const ImagePixels back = ReadImagePixels(path);
    ASSERT_EQ(kWidth, back.width);
    ASSERT_EQ(kHeight, back.height);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) EXPECT_EQ(shown_.at(x, y), back.at(x, y)) << x << "," << y;
  }

  AppSession session_;
  ImagePixels shown_;
};

TEST_F(SaveAsPng, TheListHasBmpFirstThenPngThenJpeg) {
  TypeList list;
  BoxAnswers answers;
  answers.PushAction([&list](HWND dialog) {
    list = ReadTypeList(dialog);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(IDM_SAVE_AS);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  ASSERT_EQ(3u, list.labels.size());
  EXPECT_EQ(Wide("画像ﾌｧｲﾙ (bmp)"), list.labels[0]);
  EXPECT_EQ(Wide("PNG ﾌｧｲﾙ (png)"), list.labels[1]);
  EXPECT_EQ(Wide("JPEG ﾌｧｲﾙ (jpg)"), list.labels[2]);
  EXPECT_EQ(L"*.bmp", list.patterns[0]);
  EXPECT_EQ(L"*.png", list.patterns[1]);
  EXPECT_EQ(L"*.jpg;*.jpeg", list.patterns[2]);
  EXPECT_EQ(0, list.selected);
  EXPECT_FALSE(list.readOnlyBoxShown);
  EXPECT_TRUE(IsModified());
}

TEST_F(SaveAsPng, ThePngEntryWritesAPngUnderItsExtension) {
  BoxAnswers answers;
  answers.PushAction([](HWND dialog) {
    ChooseType(dialog, 1);
    TypeName(dialog, WinePath(fs::current_path() / "saved").wstring());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_SAVE_AS);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  ExpectPngOfTheImage(session_.dir() / "saved.png");
  EXPECT_FALSE(fs::exists(session_.dir() / "saved.bmp"));
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - saved.png [")));
}

TEST_F(SaveAsPng, TheExtensionTypedChoosesTheFormat) {
  {
    // .png typed with the BMP entry chosen: a PNG.
    BoxAnswers answers;
    answers.PushFileName(WinePath(session_.dir() / "typed.png"));
    Command(IDM_SAVE_AS);
    Pump();
    ExpectPngOfTheImage(session_.dir() / "typed.png");
  }
  // No extension with the BMP entry: the default extension, and a BMP. The dialog now
  // offers PNG, the type of the file last saved, so BMP is chosen first.
  BoxAnswers answers;
  answers.PushAction([this](HWND dialog) {
    ChooseType(dialog, 0);
    TypeName(dialog, WinePath(session_.dir() / "plain").wstring());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(IDM_SAVE_AS);
  Pump();
  const fs::path bmp = session_.dir() / "plain.bmp";
  ASSERT_TRUE(fs::exists(bmp));
  EXPECT_EQ("BM", FileBytes(bmp).substr(0, 2));
  EXPECT_EQ(shown_.pixels, ReadImagePixels(bmp).pixels);
}

TEST_F(SaveAsPng, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  const fs::path target = session_.dir() / "exists.png";
  WriteTestBmp(target, 2, 2, PositionColour);  // BMP bytes under the name, as a marker
  const std::string before = FileBytes(target);
  {
    BoxAnswers answers;
    answers.PushAction([&target](HWND dialog) {
      questionedDialog = dialog;
      TypeName(dialog, WinePath(target).wstring());
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    answers.PushAction(NoThenCancel);
    Command(IDM_SAVE_AS);
    Pump();
    ASSERT_EQ(2u, answers.seen().size());
    EXPECT_FALSE(answers.seen()[1].fileDialog);
    EXPECT_FALSE(answers.seen()[1].text.empty());
    EXPECT_EQ(before, FileBytes(target));
    EXPECT_TRUE(IsModified());
  }
  BoxAnswers answers;
  answers.PushFileName(WinePath(target));
  answers.Push(IDYES);
  Command(IDM_SAVE_AS);
  Pump();
  ASSERT_EQ(2u, answers.seen().size());
  ExpectPngOfTheImage(target);
  EXPECT_FALSE(IsModified());
}

TEST_F(SaveAsPng, AFailedPngSaveShowsItsMessageAndKeepsTheFile) {
  const fs::path target = session_.dir() / "locked.png";
  WriteTestBmp(target, 2, 2, PositionColour);
  const std::string before = FileBytes(target);
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  BoxAnswers answers;
  answers.PushFileName(WinePath(target));
  answers.Push(IDYES);
  answers.Push(IDOK);
  Command(IDM_SAVE_AS);
  Pump();
  ASSERT_EQ(3u, answers.seen().size());
  EXPECT_EQ(Wide("ファイルの保存に失敗しました"), answers.seen()[2].text);
  EXPECT_TRUE(IsModified());
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(before, FileBytes(target));
}

}  // namespace
}  // namespace pixmuta::gui_test
