// Paste: an image another program put on the clipboard becomes a new image without a file,
// opened like one; the title names it as pasted, and it counts as modified until saved.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frame_helpers.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

const char kSaveQuestion[] = "現在の画像を保存しますか？";

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& bytes, std::uint32_t value) {
  // Lowest byte first, as a DIB stores its numbers: 40 becomes 28 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// A packed DIB of width x height pixels: a 40-byte header (24 bits, bottom-up) or a V5 one
// (32 bits, bit fields red, green, blue, alpha from the lowest byte, top-down).
Bytes MakeDib(int width, int height, bool v5, const std::function<Rgb(int, int)>& colour) {
  Bytes dib;
  Put32(dib, v5 ? 124 : 40);
  Put32(dib, static_cast<std::uint32_t>(width));
  // A negative height marks the rows as stored from the top down.
  Put32(dib, static_cast<std::uint32_t>(v5 ? -height : height));
  // Two 16-bit fields in one write: 24 << 16 | 1 is 0x00180001, stored as 01 00 18 00, so planes
  // come first.
  Put32(dib, (v5 ? 32u : 24u) << 16 | 1u);  // planes, bit count
  Put32(dib, v5 ? BI_BITFIELDS : BI_RGB);
  // The remaining five fields of the 40-byte header: image size, two resolutions and two colour
  // counts, for which 0 is valid here.
  for (int i = 0; i < 5; ++i) Put32(dib, 0);
  if (v5) {
    // The masks start at offset 40, right behind the common fields. They fill up to byte 56, and
    // the resize pads the V5 header with zeros to its full 124.
    Put32(dib, 0x000000FF);
    Put32(dib, 0x0000FF00);
    Put32(dib, 0x00FF0000);
    Put32(dib, 0xFF000000);
    dib.resize(124, 0);
  }
  const int bytesPerPixel = v5 ? 4 : 3;
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 3 bytes are 15, and (15 + 3) / 4 * 4 =
  // 16.
  const int stride = (width * bytesPerPixel + 3) / 4 * 4;
  for (int stored = 0; stored < height; ++stored) {
    // Bottom-up storage begins with the last row: at height 3, stored row 0 is y = 2.
    const int y = v5 ? stored : height - 1 - stored;
    Bytes row(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      std::uint8_t* p = row.data() + x * bytesPerPixel;
      if (v5) {
        p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = 0xFF;
      } else {
        // 24-bit pixels are stored blue first, while the V5 branch follows its masks and puts red
        // in the lowest byte.
        p[0] = c.blue, p[1] = c.green, p[2] = c.red;
      }
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return dib;
}

void PutOnClipboard(UINT format, const Bytes& bytes) {
  // The clipboard requires movable memory, hence GMEM_MOVEABLE and the lock around the copy.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  ASSERT_NE(block, nullptr);
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Removes all other formats, so that Paste can find nothing but the block set next.
  EmptyClipboard();
  // Once this succeeds the system owns the block, so it is not freed here.
  ASSERT_NE(SetClipboardData(format, block), nullptr);
  CloseClipboard();
}

void EmptyTheClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

void ExpectCurrentImage(int width, int height, const std::function<Rgb(int, int)>& colour) {
  // Compares the image itself and not the window, so zoom and selection outline play no part. The
  // sizes are asserted first to keep the loop within the pixels.
  const ImagePixels pixels = CurrentImagePixels();
  ASSERT_EQ(width, pixels.width);
  ASSERT_EQ(height, pixels.height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ASSERT_EQ(colour(x, y), pixels.at(x, y)) << x << "," << y;
}

// 貼り付け's state as the 編集 menu shows it when it opens.
bool PasteGreyed() {
  HMENU edit = GetSubMenu(GetMenu(ui::App().frame), 1);
  // Windows sends this message when a menu is about to open. Sending it by hand lets the frame
  // update the item without showing the menu, and 1 is the menu's position in the bar.
  SendMessageW(ui::App().frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  return (GetMenuState(edit, IDM_PASTE, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST(ViewPaste, TheMenuItemFollowsCopyAndIsGreyedWithoutAClipboardImage) {
  AppSession session;
  HMENU edit = GetSubMenu(GetMenu(ui::App().frame), 1);
  wchar_t label[64] = {};
  GetMenuStringW(edit, IDM_PASTE, label, 64, MF_BYCOMMAND);
  EXPECT_EQ(Wide("貼り付け(&P)\tCtrl+V"), std::wstring(label));
  const int count = GetMenuItemCount(edit);
  EXPECT_EQ(static_cast<UINT>(IDM_COPY), GetMenuItemID(edit, count - 2));
  EXPECT_EQ(static_cast<UINT>(IDM_PASTE), GetMenuItemID(edit, count - 1));

  // Empty, filled and empty again: the last step shows that the state is worked out at each
  // opening and does not stick.
  EmptyTheClipboard();
  EXPECT_TRUE(PasteGreyed());
  PutOnClipboard(CF_DIB, MakeDib(3, 2, false, PositionColour));
  EXPECT_FALSE(PasteGreyed());
  EmptyTheClipboard();
  EXPECT_TRUE(PasteGreyed());
  // With nothing to paste the command does nothing.
  Command(IDM_PASTE);
  Pump();
  EXPECT_FALSE(HasOpenImage());
}

TEST(ViewPaste, ADibBecomesAnImageWithoutAFile) {
  AppSession session;
  BoxAnswers answers;
  // A width of 5 leaves one padding byte in each row, so a reader that ignores padding would get
  // the later rows wrong.
  PutOnClipboard(CF_DIB, MakeDib(5, 3, false, PositionColour));
  Command(IDM_PASTE);
  Pump();
  ASSERT_TRUE(HasOpenImage());
  ExpectCurrentImage(5, 3, PositionColour);
  EXPECT_EQ(Wide("Pixmuta - (貼り付け) [5×3] (100％)"), FrameTitle());
  EXPECT_EQ(PositionColour(4, 2), ToRgb(WindowPixel(ViewWindow(), 4, 2)));
  // Pasted pixels are in no file yet, so the image counts as modified though nothing was edited.
  // No question appears, because no image was open before.
  EXPECT_TRUE(IsModified());
  EXPECT_TRUE(answers.seen().empty());
  // The zoom keeps the pasted name in the title.
  Command(IDM_ZOOM_FIRST + 5);
  Pump();
  EXPECT_EQ(Wide("Pixmuta - (貼り付け) [5×3] (200％)"), FrameTitle());
}

TEST(ViewPaste, AV5DibTopDownWithBitFields) {
  AppSession session;
  // Against the plain DIB both the row order and the channel order are reversed, so the header
  // must be obeyed for the colours to match.
  PutOnClipboard(CF_DIBV5, MakeDib(4, 3, true, PositionColour));
  Command(IDM_PASTE);
  Pump();
  ExpectCurrentImage(4, 3, PositionColour);
}

TEST(ViewPaste, WhatCopyPutThereComesBack) {
  AppSession session;
  OpenTestImage(session, 8, 6, PositionColour);
  Command(IDM_ZOOM_FIRST + 9);  // 800 %
  Pump();
  Drag(ViewWindow(), 9, 9, 30, 20);  // pixels (1, 1) to (3, 2)
  Command(IDM_COPY);
  EXPECT_FALSE(PasteGreyed());
  Command(IDM_PASTE);
  Pump();
  // The pasted image starts at its own (0, 0), which was (1, 1) in the source, hence the shift by
  // one.
  ExpectCurrentImage(3, 2, [](int x, int y) { return PositionColour(x + 1, y + 1); });
  // The view was at 800 % when copying; the title shows that the pasted image opens at 100 %.
  EXPECT_EQ(Wide("Pixmuta - (貼り付け) [3×2] (100％)"), FrameTitle());
}

TEST(ViewPaste, CtrlVPastes) {
  AppSession session;
  PutOnClipboard(CF_DIB, MakeDib(2, 2, false, PositionColour));
  // The chord goes to the window with the keyboard focus, so the frame must have it first.
  FocusFrame();
  TypeChord({VK_CONTROL, 'V'});
  ASSERT_TRUE(PumpUntil(HasOpenImage, 3000));
  ExpectCurrentImage(2, 2, PositionColour);
}

TEST(ViewPaste, CloseAsksTheSaveQuestionAndSaveAsGivesItAName) {
  AppSession session;
  PutOnClipboard(CF_DIB, MakeDib(3, 3, false, PositionColour));
  Command(IDM_PASTE);
  Pump();
  {
    // Each step has its own BoxAnswers in a block, so that seen() counts only the boxes of that
    // step.
    BoxAnswers answers;
    answers.PushCancel();
    Command(IDM_CLOSE);
    Pump();
    ASSERT_EQ(1u, answers.seen().size());
    EXPECT_EQ(Wide(kSaveQuestion), answers.seen()[0].text);
    EXPECT_TRUE(HasOpenImage());
  }
  const std::filesystem::path target = session.dir() / "named.bmp";
  {
    BoxAnswers answers;
    answers.PushFileName(WinePath(target));
    Command(IDM_SAVE_AS);
    Pump();
    ASSERT_EQ(1u, answers.seen().size());
  }
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(Wide("Pixmuta - named.bmp [3×3] (100％)"), FrameTitle());
  // Read back from disk, since the title and the cleared flag alone would not prove that the
  // pixels were written.
  const ImagePixels saved = ReadImagePixels(target);
  ASSERT_EQ(3, saved.width);
  EXPECT_EQ(PositionColour(2, 1), saved.at(2, 1));
  // Saved, it closes without a question.
  BoxAnswers none;
  Command(IDM_CLOSE);
  Pump();
  EXPECT_FALSE(HasOpenImage());
  EXPECT_TRUE(none.seen().empty());
}

TEST(ViewPaste, OnAModifiedImageTheSaveQuestionComesFirst) {
  AppSession session;
  OpenTestImage(session, 4, 4, PositionColour);
  RunViewFilter("255-r", "g", "b");
  ASSERT_TRUE(IsModified());
  PutOnClipboard(CF_DIB, MakeDib(2, 5, false, PositionColour));
  {
    BoxAnswers answers;
    // Cancel comes first and must leave everything as it was, so the second paste meets the same
    // modified image and the same clipboard.
    answers.PushCancel();
    Command(IDM_PASTE);
    Pump();
    ASSERT_EQ(1u, answers.seen().size());
    EXPECT_EQ(Wide(kSaveQuestion), answers.seen()[0].text);
    EXPECT_EQ(Wide("Pixmuta - test.bmp [4×4] (100％)"), FrameTitle());
    EXPECT_TRUE(IsModified());
  }
  BoxAnswers answers;
  answers.Push(IDNO);
  Command(IDM_PASTE);
  Pump();
  EXPECT_EQ(Wide("Pixmuta - (貼り付け) [2×5] (100％)"), FrameTitle());
  ExpectCurrentImage(2, 5, PositionColour);
  EXPECT_TRUE(IsModified());
}

TEST(ViewPaste, AMalformedDibIsRefusedAndTheOpenImageStays) {
  AppSession session;
  OpenTestImage(session, 4, 4, PositionColour);
  Bytes dib = MakeDib(20, 20, false, PositionColour);
  // The full DIB is 40 + 20 * 60 = 1240 bytes. Of the 160 left after the header, two rows are
  // whole and the third is incomplete, while the header still promises 20.
  dib.resize(200);  // the rows cut short
  PutOnClipboard(CF_DIB, dib);
  BoxAnswers answers;
  answers.Push(IDOK);
  Command(IDM_PASTE);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(Wide("エラー"), answers.seen()[0].caption);
  EXPECT_EQ(Wide("ｸﾘｯﾌﾟﾎﾞｰﾄﾞの画像が読めません"), answers.seen()[0].text);
  EXPECT_EQ(Wide("Pixmuta - test.bmp [4×4] (100％)"), FrameTitle());
  ExpectCurrentImage(4, 4, PositionColour);
}

TEST(ViewPaste, AnImageNoBufferHoldsIsOutOfMemory) {
  AppSession session;
  // Starts from a valid small DIB, so that the huge size is what decides the outcome.
  Bytes dib = MakeDib(1, 1, false, PositionColour);
  // 40000 x 40000 pixels at 24 bits: more than one block may hold.
  const std::uint32_t side = 40000;
  // Offsets 4 and 8 hold width and height. The rows would need 40000 * 120000 = 4.8 billion bytes,
  // which is beyond 32 bits and would wrap to about 505 million there.
  std::memcpy(dib.data() + 4, &side, 4);
  std::memcpy(dib.data() + 8, &side, 4);
  PutOnClipboard(CF_DIB, dib);
  BoxAnswers answers;
  answers.Push(IDOK);
  Command(IDM_PASTE);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  // The rows are missing as well, so this text also shows that the size is reported ahead of the
  // unreadable-image message.
  EXPECT_EQ(Wide("メモリが足りません"), answers.seen()[0].text);
  EXPECT_FALSE(HasOpenImage());
}

}  // namespace
}  // namespace pixmuta::gui_test
