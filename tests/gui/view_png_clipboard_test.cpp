// PNG on the clipboard, as browsers and most programs of today put images there: paste takes
// the registered "PNG" format when no bitmap is offered, and Copy offers a PNG beside its
// bitmap, with the same pixels, still there once the program has ended.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "frame_helpers.h"
#include "image/image_codecs.h"
#include "image/pixel_view.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path Fixture(const std::string& name) {
  return WinePath(fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name);
}

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

UINT PngFormat() { return RegisterClipboardFormatW(L"PNG"); }

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// rgb.png (4 x 3 pixels) with a header that claims width x height, its checksum made right
// again.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes png = FileBytes(Fixture("rgb.png"));
  // The signature (8), then IHDR's length (4), type (4), width (4), height (4) ... its CRC.
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  PutBigEndian(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

// The clipboard emptied, then given each format's bytes.
void PutOnClipboard(const std::vector<std::pair<UINT, Bytes>>& formats) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    EXPECT_NE(SetClipboardData(format, block), nullptr);
  }
  CloseClipboard();
}

// The bytes of a clipboard format; empty when it is not there.
Bytes ClipboardBytes(UINT format) {
  Bytes bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  HANDLE handle = GetClipboardData(format);
  const SIZE_T size = handle ? GlobalSize(handle) : 0;
  if (const void* locked = size ? GlobalLock(handle) : nullptr) {
    const auto* begin = static_cast<const std::uint8_t*>(locked);
    bytes.assign(begin, begin + size);
    GlobalUnlock(handle);
  }
  CloseClipboard();
  return bytes;
}

ImagePixels PixelsOfPng(const Bytes& png) {
  ImagePixels result;
  image::DecodedImage decoded = image::DecodeImage(image::ReadFormat::kPng, png);
  if (!decoded.image) return result;
  const image::PixelView view = image::ViewPixels(*decoded.image);
  result.width = view.Width();
  result.height = view.Height();
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) {
      const std::uint8_t* p = view.Row(y) + 3 * x;
      result.pixels.push_back(Rgb{p[2], p[1], p[0]});
    }
  return result;
}

// A packed DIB (40-byte header, 24 bits, bottom-up) read back as pixels from the top.
ImagePixels PixelsOfDib(const Bytes& dib) {
  ImagePixels result;
  if (dib.size() < 40) return result;
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  if (header.biBitCount != 24 && header.biBitCount != 32) return result;
  const int width = header.biWidth, height = std::abs(header.biHeight);
  const int bytesPerPixel = header.biBitCount / 8;
  const std::size_t stride = (std::size_t(width) * bytesPerPixel + 3) / 4 * 4;
  const std::size_t masks = header.biCompression == BI_BITFIELDS ? 12 : 0;
  const std::size_t offset = header.biSize + masks + header.biClrUsed * 4;
  if (dib.size() < offset + stride * height) return result;
  result.width = width;
  result.height = height;
  for (int y = 0; y < height; ++y) {
    const int stored = header.biHeight > 0 ? height - 1 - y : y;
    const std::uint8_t* row = dib.data() + offset + stride * stored;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * bytesPerPixel;
      result.pixels.push_back(Rgb{p[2], p[1], p[0]});
    }
  }
  return result;
}

void ExpectSamePixels(const ImagePixels& expected, const ImagePixels& actual) {
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      ASSERT_EQ(expected.at(x, y), actual.at(x, y)) << x << "," << y;
}

class PastePng : public ::testing::TestWithParam<const char*> {};

TEST_P(PastePng, AClipboardHoldingOnlyAPngPastesItsPixels) {
  AppSession session;
  PutOnClipboard({{PngFormat(), FileBytes(Fixture(GetParam()))}});
  HMENU edit = GetSubMenu(GetMenu(ui::App().frame), 1);
  SendMessageW(ui::App().frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  EXPECT_EQ(0u, GetMenuState(edit, IDM_PASTE, MF_BYCOMMAND) & MF_GRAYED);
  FocusFrame();
  TypeChord({VK_CONTROL, 'V'});
  ASSERT_TRUE(PumpUntil(HasOpenImage, 3000));
  const std::string expected = fs::path(GetParam()).stem().string() + ".expected.ppm";
  ExpectSamePixels(ReadImagePixels(Fixture(expected)), CurrentImagePixels());
  EXPECT_TRUE(BeginsWith(FrameTitle(), Wide("Pixmuta - (貼り付け) [")));
  EXPECT_TRUE(IsModified());
}

INSTANTIATE_TEST_SUITE_P(Files, PastePng,
                         ::testing::Values("rgb.png", "rgba.png", "palette.png", "grey16.png"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return fs::path(info.param).stem().string();
                         });

TEST(PastePng, ABitmapBesideItIsTakenFirst) {
  AppSession session;
  // A 2 x 1 DIB of two known pixels, and a PNG of another image.
  Bytes dib(40 + 8, 0);
  BITMAPINFOHEADER header = {};
  header.biSize = 40;
  header.biWidth = 2;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  const std::uint8_t row[] = {10, 20, 30, 40, 50, 60};  // blue, green, red twice
  std::memcpy(dib.data() + 40, row, sizeof row);
  PutOnClipboard({{PngFormat(), FileBytes(Fixture("rgb.png"))}, {CF_DIB, dib}});
  Command(IDM_PASTE);
  Pump();
  const ImagePixels pasted = CurrentImagePixels();
  ASSERT_EQ(2, pasted.width);
  ASSERT_EQ(1, pasted.height);
  EXPECT_EQ((Rgb{30, 20, 10}), pasted.at(0, 0));
  EXPECT_EQ((Rgb{60, 50, 40}), pasted.at(1, 0));
}

TEST(PastePng, ABlockThatIsNoPngIsRefusedAndTheOpenImageStays) {
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"a BMP under the PNG's name", FileBytes(SampleImage("pattern.bmp"))},
      {"a damaged PNG", FileBytes(Fixture("broken.png"))},
      // A few hundred bytes cannot hold the 1.6 billion pixels they claim: refused unread.
      {"a PNG that claims 40000 x 40000 pixels", PngClaiming(40000, 40000)},
  };
  AppSession session;
  OpenTestImage(session, 4, 4, PositionColour);
  // The claiming PNG is whole but for its size: with its own size it is rgb.png again.
  ASSERT_EQ(FileBytes(Fixture("rgb.png")), PngClaiming(4, 3));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutOnClipboard({{PngFormat(), c.bytes}});
    BoxAnswers answers;
    answers.Push(IDOK);
    Command(IDM_PASTE);
    Pump();
    ASSERT_EQ(1u, answers.seen().size());
    EXPECT_EQ(Wide("エラー"), answers.seen()[0].caption);
    EXPECT_EQ(Wide("ｸﾘｯﾌﾟﾎﾞｰﾄﾞの画像が読めません"), answers.seen()[0].text);
    EXPECT_EQ(Wide("Pixmuta - test.bmp [4×4] (100％)"), FrameTitle());
  }
}

// The block (1, 1) to (3, 2) of the 8 x 6 PositionColour image.
ImagePixels CopiedBlock() {
  ImagePixels block;
  block.width = 3;
  block.height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) block.pixels.push_back(PositionColour(x + 1, y + 1));
  return block;
}

void CopyTheBlock(const AppSession& session) {
  OpenTestImage(session, 8, 6, PositionColour);
  Command(IDM_ZOOM_FIRST + 9);  // 800 %
  Pump();
  Drag(ViewWindow(), 9, 9, 30, 20);
  FocusFrame();
  TypeChord({VK_CONTROL, 'C'});
  PumpUntil([] { return false; }, 200);
}

TEST(CopyPng, OffersAPngBesideTheBitmapWithTheSamePixels) {
  AppSession session;
  PutOnClipboard({});
  CopyTheBlock(session);
  EXPECT_TRUE(IsClipboardFormatAvailable(PngFormat()));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  const Bytes png = ClipboardBytes(PngFormat());
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
  ExpectSamePixels(CopiedBlock(), PixelsOfPng(png));
  ExpectSamePixels(CopiedBlock(), PixelsOfDib(ClipboardBytes(CF_DIB)));
}

TEST(CopyPng, ThePngStaysOnceTheProgramHasEnded) {
  {
    AppSession session;
    PutOnClipboard({});
    CopyTheBlock(session);
  }
  ExpectSamePixels(CopiedBlock(), PixelsOfPng(ClipboardBytes(PngFormat())));
}

TEST(CopyPng, ANewCopyOffersItsOwnBlock) {
  AppSession session;
  CopyTheBlock(session);
  Drag(ViewWindow(), 0, 0, 15, 15);  // pixels (0, 0) to (1, 1)
  Command(IDM_COPY);
  Pump();
  const ImagePixels png = PixelsOfPng(ClipboardBytes(PngFormat()));
  ASSERT_EQ(2, png.width);
  ASSERT_EQ(2, png.height);
  EXPECT_EQ(PositionColour(1, 1), png.at(1, 1));
}

}  // namespace
}  // namespace pixmuta::gui_test
