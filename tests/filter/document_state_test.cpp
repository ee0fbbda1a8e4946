#include "filter/document_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/messages.h"
#include "test_image.h"

namespace pixmuta::filter {
namespace {

using testing::MakeImage;
using testing::MakeUniformImage;
using testing::PixelAt;
using testing::Rgb;
using testing::SetPixel;

Rgb Checks(int x, int y) {
  return Rgb{std::uint8_t(x * 40 + 1), std::uint8_t(y * 30 + 2), std::uint8_t((x + y) % 2 * 200)};
}

TEST(OpenDocumentImage, TakesTheImageWithABackupCopyAndItsGeometry) {
  struct Case {
    int width, height, stride;  // a row of 24-bit pixels is padded to 4 bytes
  } cases[] = {{1, 1, 4}, {4, 2, 12}, {5, 3, 16}, {7, 9, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    DocumentState document;
    document.path = "kept.bmp";
    document.selection = image::SelectionRect{1, 1, 0, 0};
    image::ImagePtr image = MakeImage(c.width, c.height, Checks);
    const image::ImageBuffer* given = image.get();
    const std::vector<std::uint8_t> bytes = image->bytes;

    EXPECT_EQ(OpenDocumentImage(document, std::move(image)), nullptr);
    ASSERT_EQ(document.current.get(), given);
    ASSERT_NE(document.backup, nullptr);
    EXPECT_NE(document.backup.get(), given);
    EXPECT_EQ(document.current->bytes, bytes);
    EXPECT_EQ(document.backup->bytes, bytes);  // headers and padding included
    EXPECT_EQ(document.imageW(), c.width);
    EXPECT_EQ(document.imageH(), c.height);
    EXPECT_EQ(document.stride(), c.stride);
    // What the caller owns is left alone.
    EXPECT_EQ(document.path, "kept.bmp");
    EXPECT_EQ(document.selection.x1, 1);
    EXPECT_EQ(document.selection.x2, 0);
    EXPECT_FALSE(document.modified.load());
    EXPECT_FALSE(document.running.load());
  }
}

TEST(OpenDocumentImage, TheBackupIsACopyOfItsOwn) {
  DocumentState document;
  ASSERT_EQ(OpenDocumentImage(document, MakeImage(3, 3, Checks)), nullptr);
  SetPixel(*document.current, 1, 1, Rgb{9, 9, 9});
  EXPECT_EQ(PixelAt(*document.backup, 1, 1), Checks(1, 1));
  ASSERT_TRUE(UndoFilter(document));
  EXPECT_EQ(PixelAt(*document.current, 1, 1), Checks(1, 1));
}

TEST(OpenDocumentImage, NoImageSaysMemoryIsShortAndLeavesTheDocument) {
  DocumentState document;
  ASSERT_EQ(OpenDocumentImage(document, MakeUniformImage(2, 2, Rgb{1, 2, 3})), nullptr);
  const image::ImageBuffer* current = document.current.get();
  const image::ImageBuffer* backup = document.backup.get();

  EXPECT_STREQ(OpenDocumentImage(document, nullptr), image::kOutOfMemoryMessage);
  EXPECT_EQ(document.current.get(), current);
  EXPECT_EQ(document.backup.get(), backup);
  EXPECT_EQ(document.imageW(), 2);
  EXPECT_EQ(document.imageH(), 2);
  EXPECT_EQ(document.stride(), 8);
}

TEST(CloseDocumentImage, ReleasesBothImagesAndForgetsTheGeometry) {
  DocumentState document;
  ASSERT_EQ(OpenDocumentImage(document, MakeImage(6, 2, Checks)), nullptr);
  document.modified = true;
  CloseDocumentImage(document);
  EXPECT_EQ(document.current, nullptr);
  EXPECT_EQ(document.backup, nullptr);
  EXPECT_EQ(document.imageW(), 0);
  EXPECT_EQ(document.imageH(), 0);
  EXPECT_EQ(document.stride(), 0);
  EXPECT_TRUE(document.modified.load());  // the caller's to reset
  EXPECT_FALSE(UndoFilter(document));
  CloseDocumentImage(document);  // nothing open: nothing happens
  EXPECT_EQ(document.current, nullptr);
}

}  // namespace
}  // namespace pixmuta::filter
