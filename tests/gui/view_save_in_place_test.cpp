// 上書き保存 (Ctrl+S): the open file written again in its own format, Save as where the
// program cannot keep that format; the name Save as gives; the windows painted while a save
// is written.

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "frame_helpers.h"
#include "image/image_codecs.h"
#include "image/open_image.h"
#include "resources/resource_ids.h"
#include "support/saving_files.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "ui/painting_wait.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 6;
constexpr int kHeight = 4;

// Grey, so that a PGM holds it, and different in every pixel.
Rgb GreyColour(int x, int y) {
  const auto level = std::uint8_t(20 + 30 * x + 7 * y);
  return Rgb{level, level, level};
}

Rgb Inverted(Rgb c) {
  return Rgb{std::uint8_t(255 - c.red), std::uint8_t(255 - c.green), std::uint8_t(255 - c.blue)};
}

// The file at name holding the grey image in format, written by the program's own encoder.
fs::path WriteImage(const AppSession& session, const char* name, image::WriteFormat format) {
  const fs::path bmp = session.dir() / "made.bmp";
  WriteTestBmp(bmp, kWidth, kHeight, GreyColour);
  const image::OpenedImage opened = image::OpenImageFile(bmp);
  std::vector<std::uint8_t> bytes;
  std::string problem;
  EXPECT_TRUE(image::EncodeImage(*opened.image, format, bytes, problem)) << problem;
  fs::remove(bmp);
  const fs::path path = session.dir() / name;
  testing::WriteFileText(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

std::string FileHead(const fs::path& path, std::size_t count) {
  const std::string text = testing::ReadFileText(path);
  return text.substr(0, count);
}

void TypeSave() {
  FocusFrame();
  TypeChord({VK_CONTROL, 'S'});
}

struct InPlaceCase {
  const char* name;
  image::WriteFormat format;
  std::string head;  // how the file written begins
  bool exact;        // the pixels come back exactly (not a JPEG)
};

class SaveInPlace : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(SaveInPlace, CtrlSWritesTheOpenFileInItsOwnFormat) {
  AppSession session;
  const InPlaceCase& c = GetParam();
  const fs::path path = WriteImage(session, c.name, c.format);
  OpenByPath(path);
  ASSERT_TRUE(HasOpenImage());
  const std::wstring title = FrameTitle();
  RunViewFilter("255-r", "255-g", "255-b");
  ASSERT_TRUE(IsModified());

  BoxAnswers answers;  // no dialog opens
  StatusRecorder status;
  TypeSave();
  ASSERT_TRUE(PumpUntil([] { return !IsModified(); }, 5000));
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_EQ(c.head, FileHead(path, c.head.size()));
  const ImagePixels saved = ReadImagePixels(path);
  ASSERT_EQ(kWidth, saved.width);
  ASSERT_EQ(kHeight, saved.height);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb expected = Inverted(GreyColour(x, y));
      if (c.exact) {
        ASSERT_EQ(expected, saved.at(x, y)) << x << "," << y;
      } else {
        ASSERT_NEAR(expected.red, saved.at(x, y).red, 12) << x << "," << y;
      }
    }
  EXPECT_EQ(title, FrameTitle());
  // Nothing is left beside the file.
  EXPECT_TRUE(testing::SavingFiles(session.dir()).empty());
  const std::vector<std::wstring> expectedTexts = {Wide("保存しています..."), Wide("保存しました")};
  EXPECT_EQ(expectedTexts, status.texts());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SaveInPlace,
    ::testing::Values(InPlaceCase{"a.bmp", image::WriteFormat::kBmp, "BM", true},
                      InPlaceCase{"a.ppm", image::WriteFormat::kPpm, "P6", true},
                      InPlaceCase{"a.pgm", image::WriteFormat::kPgm, "P5", true},
                      InPlaceCase{"a.png", image::WriteFormat::kPng, "\x89PNG", true},
                      InPlaceCase{"a.jpg", image::WriteFormat::kJpeg, "\xFF\xD8", false}));

// A file that cannot be replaced (read-only here) is told, and nothing is lost: the file as
// it was, the image still modified, the open file still that one.
TEST(SaveInPlaceFailure, IsToldAndKeepsTheFileAndTheChanges) {
  AppSession session;
  const fs::path path = WriteImage(session, "locked.bmp", image::WriteFormat::kBmp);
  OpenByPath(path);
  RunViewFilter("255-r", "255-g", "255-b");
  const std::wstring title = FrameTitle();
  const std::string before = testing::ReadFileText(path);
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  BoxAnswers answers;
  answers.Push(IDOK);
  StatusRecorder status;
  TypeSave();
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }, 5000));
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(Wide("エラー"), answers.seen()[0].caption);
  EXPECT_EQ(Wide("ファイルの保存に失敗しました"), answers.seen()[0].text);
  EXPECT_EQ(BoxIcon::kWarning, answers.seen()[0].icon);
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(title, FrameTitle());
  EXPECT_EQ(before, testing::ReadFileText(path));
  EXPECT_TRUE(testing::SavingFiles(session.dir()).empty());
  ASSERT_FALSE(status.texts().empty());
  EXPECT_EQ(L"", status.texts().back());
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Where the program cannot write the file back as it is, Ctrl+S opens Save as instead.
struct SaveAsCase {
  const char* label;
  std::function<fs::path(const AppSession&)> make;  // the file to open; empty: pasted
  const char* filter[3];                            // run before saving
};

class SaveInPlaceFallsBack : public ::testing::TestWithParam<SaveAsCase> {};

void PutDibOnClipboard() {
  // A 2 x 2 24-bit bottom-up DIB, rows padded to 8 bytes.
  std::vector<std::uint8_t> dib(40 + 16, 0x40);
  const std::uint32_t header[] = {40, 2, 2, (24u << 16) | 1u, BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(dib.data(), header, sizeof header);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  ASSERT_NE(block, nullptr);
  std::memcpy(GlobalLock(block), dib.data(), dib.size());
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_DIB, block), nullptr);
  CloseClipboard();
}

TEST_P(SaveInPlaceFallsBack, ToSaveAsWhichThenNamesTheFile) {
  AppSession session;
  const SaveAsCase& c = GetParam();
  fs::path opened;
  if (c.make) {
    opened = c.make(session);
    OpenByPath(opened);
  } else {
    PutDibOnClipboard();
    Command(IDM_PASTE);
    Pump();
  }
  ASSERT_TRUE(HasOpenImage());
  if (c.filter[0]) RunViewFilter(c.filter[0], c.filter[1], c.filter[2]);
  const std::string before = opened.empty() ? "" : testing::ReadFileText(opened);

  const fs::path target = session.dir() / "chosen.png";
  {
    BoxAnswers answers;
    answers.PushFileName(WinePath(target));
    TypeSave();
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(target); }, 5000));
    ASSERT_EQ(1u, answers.seen().size());
    EXPECT_TRUE(answers.seen()[0].fileDialog);
  }
  EXPECT_EQ("\x89PNG", FileHead(target, 4));
  if (!opened.empty()) {
    EXPECT_EQ(before, testing::ReadFileText(opened));
  }
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - chosen.png [")));

  // The open file is the new one now: Ctrl+S writes it without a dialog.
  RunViewFilter("0", "0", "0");
  ASSERT_TRUE(IsModified());
  BoxAnswers none;
  TypeSave();
  ASSERT_TRUE(PumpUntil([] { return !IsModified(); }, 5000));
  EXPECT_TRUE(none.seen().empty());
  EXPECT_EQ(Rgb{}, ReadImagePixels(target).at(1, 1));
}

fs::path CopyGuiFile(const AppSession& session, const char* name) {
  const fs::path to = session.dir() / name;
  fs::copy_file(fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name, to);
  return to;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveInPlaceFallsBack,
    ::testing::Values(SaveAsCase{"GIF",
                                 [](const AppSession& s) { return CopyGuiFile(s, "frames.gif"); },
                                 {nullptr, nullptr, nullptr}},
                      SaveAsCase{"JPEG named .png",
                                 [](const AppSession& s) {
                                   return WriteImage(s, "wrong.png", image::WriteFormat::kJpeg);
                                 },
                                 {nullptr, nullptr, nullptr}},
                      SaveAsCase{"PGM no longer grey",
                                 [](const AppSession& s) {
                                   return WriteImage(s, "grey.pgm", image::WriteFormat::kPgm);
                                 },
                                 {"r", "g", "255-b"}},
                      SaveAsCase{"pasted", nullptr, {nullptr, nullptr, nullptr}}),
    [](const ::testing::TestParamInfo<SaveAsCase>& info) {
      std::string name;
      for (const char* p = info.param.label; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST(SaveAs, CtrlShiftSOpensItOnlyWithAnImage) {
  AppSession session;
  {
    BoxAnswers answers;
    FocusFrame();
    TypeChord({VK_CONTROL, VK_SHIFT, 'S'});
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(answers.seen().empty());
  }
  const fs::path source = WriteImage(session, "source.bmp", image::WriteFormat::kBmp);
  OpenByPath(source);
  const fs::path target = session.dir() / "keyed.bmp";
  BoxAnswers answers;
  answers.PushFileName(WinePath(target));
  FocusFrame();
  TypeChord({VK_CONTROL, VK_SHIFT, 'S'});
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0 && !answers.seen().empty(); }, 5000));
  EXPECT_TRUE(answers.seen()[0].fileDialog);
  EXPECT_TRUE(PumpUntil([&] { return ReadImagePixels(target).width == kWidth; }, 3000));
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - keyed.bmp [")));
}

// A Save as that fails leaves the open file what it was: the title, and the file Ctrl+S
// writes.
TEST(SaveAs, AFailedOneKeepsTheOpenFile) {
  AppSession session;
  const fs::path source = WriteImage(session, "source.bmp", image::WriteFormat::kBmp);
  OpenByPath(source);
  RunViewFilter("255-r", "255-g", "255-b");
  const std::wstring title = FrameTitle();
  const fs::path locked = session.dir() / "locked.bmp";
  WriteTestBmp(locked, 2, 2, GreyColour);
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  {
    BoxAnswers answers;
    answers.PushFileName(WinePath(locked));
    answers.Push(IDYES);  // replace it
    answers.Push(IDOK);   // "ファイルの保存に失敗しました"
    Command(IDM_SAVE_AS);
    Pump();
    ASSERT_EQ(3u, answers.seen().size());
    EXPECT_EQ(Wide("ファイルの保存に失敗しました"), answers.seen()[2].text);
  }
  Command(IDM_ZOOM_FIRST + 5);  // the title is made anew
  Command(IDM_ZOOM_FIRST + 4);
  EXPECT_EQ(title, FrameTitle());
  BoxAnswers none;
  Command(IDM_SAVE);
  Pump();
  EXPECT_TRUE(none.seen().empty());
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(Inverted(GreyColour(2, 1)), ReadImagePixels(source).at(2, 1));
  EXPECT_EQ(2, ReadImagePixels(locked).width);
  SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// While the work goes on elsewhere, this thread paints: a part of the view made invalid by
// the work is painted before the work ends, and the wait cursor shows.
TEST(WorkWhilePainting, TheWindowsPaintUntilTheWorkEnds) {
  AppSession session;
  OpenByPath(WriteImage(session, "a.bmp", image::WriteFormat::kBmp));
  Pump();
  const HWND view = ViewWindow();
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  bool painted = false;
  bool waitCursor = false;
  const bool result = ui::WorkWhilePainting([&] {
    CURSORINFO cursor = {};
    cursor.cbSize = sizeof cursor;
    waitCursor = GetCursorInfo(&cursor) && cursor.hCursor == wait;
    InvalidateRect(view, nullptr, FALSE);
    for (int i = 0; i < 500 && !painted; ++i) {
      Sleep(10);
      painted = GetUpdateRect(view, nullptr, FALSE) == FALSE;
    }
    return true;
  });
  EXPECT_TRUE(result);
  EXPECT_TRUE(painted);
  EXPECT_TRUE(waitCursor);
  // The work's result comes back as it is, and so does memory that ran out in it, for the
  // window procedure's guard to tell.
  EXPECT_FALSE(ui::WorkWhilePainting([] { return false; }));
  EXPECT_THROW(ui::WorkWhilePainting([]() -> bool { throw std::bad_alloc(); }), std::bad_alloc);
}

}  // namespace
}  // namespace pixmuta::gui_test
