// Reference images: 編集 → 参照画像を開く opens images the filters read as images 1, 2, ...;
// the filter dialog lists them by number and name and removes one; the preview and 実行
// read them, and the title, Undo and Save concern only the image being filtered.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "filter/document_state.h"
#include "filter_dialog_helpers.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
// Narrower than the image: reads right of it fail and write 0.
constexpr int kReferenceWidth = 25;
constexpr int kReferenceHeight = 30;

Rgb Reference(int x, int y) {
  return Rgb{std::uint8_t(x * 3), std::uint8_t(100 + y), std::uint8_t(50 + x + y)};
}

// R(x,y)-R(x,y,1), G(x,y,1), b.
Rgb Expected(const ImagePixels& image, int x, int y) {
  const bool inside = x < kReferenceWidth;
  const int red = int(image.at(x, y).red) - int(Reference(x, y).red);
  return Rgb{std::uint8_t(inside ? std::max(red, 0) : 0),
             std::uint8_t(inside ? Reference(x, y).green : 0), image.at(x, y).blue};
}

std::vector<std::wstring> ReferenceEntries() {
  const HWND list = GetDlgItem(FilterDialog(), IDC_REFERENCE_LIST);
  std::vector<std::wstring> entries;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(std::size_t(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    entries.push_back(text);
  }
  return entries;
}

std::size_t ReferenceCount() { return ui::ViewDocument()->others.size(); }

void OpenReference(const std::filesystem::path& path) {
  const std::size_t before = ReferenceCount();
  BoxAnswers answers;
  answers.PushFileName(WinePath(path));
  Command(IDM_OPEN_REFERENCES);
  ASSERT_TRUE(PumpUntil([&] { return ReferenceCount() == before + 1; }));
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_TRUE(answers.seen()[0].fileDialog);
}

TEST(ReferenceImages, PreviewRunAndSaveReadTheReferenceAndOnlyTheImageChanges) {
  AppSession session;
  filter_dialog::OpenTestImage(session, kWidth, kHeight, Colourful);
  const ImagePixels image = CurrentImagePixels();
  const std::wstring title = FrameTitle();
  WriteTestBmp(session.dir() / "reference.bmp", kReferenceWidth, kReferenceHeight, Reference);
  WriteTestBmp(session.dir() / "second.bmp", 3, 2, Reference);

  OpenReference(session.dir() / "reference.bmp");
  OpenReference(session.dir() / "second.bmp");
  EXPECT_EQ(FrameTitle(), title);  // the title names the image being filtered alone
  EXPECT_FALSE(Modified());

  ShowFilterDialog();
  EXPECT_EQ(ReferenceEntries(), (std::vector<std::wstring>{L"1: reference.bmp", L"2: second.bmp"}));
  // The second is removed: the first keeps its number.
  SendDlgItemMessageW(FilterDialog(), IDC_REFERENCE_LIST, LB_SETCURSEL, 1, 0);
  Click(IDC_REMOVE_REFERENCE);
  EXPECT_EQ(ReferenceEntries(), (std::vector<std::wstring>{L"1: reference.bmp"}));
  EXPECT_EQ(ReferenceCount(), 1u);

  // The preview reads it.
  if (IsDlgButtonChecked(FilterDialog(), IDC_PREVIEW) != BST_CHECKED) Click(IDC_PREVIEW);
  const unsigned before = ui::ShownPreview();
  TypeExpressions({L"R(x,y)-R(x,y,1)", L"G(x,y,1)", L"b"});
  ASSERT_TRUE(PumpUntil([&] { return ui::ShownPreview() != 0 && ui::ShownPreview() != before; }));
  for (int y = 1; y < kHeight - 1; y += 4) {
    for (int x = 1; x < kWidth - 1; x += 4) {
      ASSERT_EQ(ToRgb(WindowPixel(ViewWindow(), x, y)), Expected(image, x, y)) << x << "," << y;
    }
  }

  // 実行 reads it, and the run is one step of the history.
  Click(IDOK);
  ASSERT_TRUE(WaitForRunEnd());
  const ImagePixels filtered = CurrentImagePixels();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(filtered.at(x, y), Expected(image, x, y)) << x << "," << y;
    }
  }
  EXPECT_TRUE(Modified());

  // Save writes the filtered image, and its name becomes the title; the reference stays.
  const std::filesystem::path saved = session.dir() / "saved.bmp";
  {
    BoxAnswers answers;
    answers.PushFileName(WinePath(saved));
    Command(IDM_SAVE_AS);
    Pump();
  }
  const ImagePixels written = ReadImagePixels(saved);
  ASSERT_EQ(written.width, kWidth);
  EXPECT_EQ(written.pixels, filtered.pixels);
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - saved.bmp [")));
  EXPECT_EQ(ReadImagePixels(session.dir() / "reference.bmp").pixels.size(),
            std::size_t(kReferenceWidth * kReferenceHeight));

  // Undo brings the image back and leaves the reference where it is.
  Command(IDM_UNDO);
  Pump();
  EXPECT_EQ(CurrentImagePixels().pixels, image.pixels);
  EXPECT_EQ(ReferenceCount(), 1u);
  EXPECT_EQ(ReferenceEntries(), (std::vector<std::wstring>{L"1: reference.bmp"}));
}

TEST(ReferenceImages, AFileThatIsNoImageIsRefusedWithItsMessage) {
  AppSession session;
  filter_dialog::OpenTestImage(session, kWidth, kHeight, Colourful);
  const std::filesystem::path junk = session.dir() / "junk.bmp";
  testing::WriteFileText(junk, "not an image");
  BoxAnswers answers;
  answers.PushFileName(WinePath(junk));
  answers.Push(IDOK);
  Command(IDM_OPEN_REFERENCES);
  Pump();
  ASSERT_EQ(answers.seen().size(), 2u);
  EXPECT_EQ(answers.seen()[1].caption, Wide("エラー"));
  EXPECT_NE(answers.seen()[1].text.find(L"junk.bmp"), std::wstring::npos);
  EXPECT_EQ(ReferenceCount(), 0u);
}

}  // namespace
}  // namespace pixmuta::gui_test
