#include "filter/document_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/filter_run.h"
#include "filter_run_cases.h"
#include "image/messages.h"
#include "image/pixel_view.h"
#include "recording_windows.h"
#include "test_image.h"

namespace pixmuta::filter {
namespace {

using testing::MakeImage;
using testing::MakeUniformImage;
using testing::PixelAt;
using testing::Rgb;
using testing::SetPixel;

// The largest image made with it, 7x9, still fits the bytes without wrapping: red reaches 6 * 40 +
// 1 = 241 and green 8 * 30 + 2 = 242.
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
  // Painting current must not show in backup, or Undo would have nothing older to restore.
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

// What a document opened one way or the other holds after one filter run.
struct AfterRun {
  std::vector<std::uint8_t> current, backup, undone;
  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  std::vector<std::string> texts;
  RunFailure failed;
};

// Room given to the document for its backup: none, too small, or larger than the image
// and holding other bytes.
enum class Room { kNone, kSmall, kLarge };

AfterRun RunOnce(bool toFilter, const testing::FilterCase& filter, int threads,
                 image::SelectionRect selection, std::size_t tail, Room room = Room::kNone) {
  AfterRun after;
  testing::Define(*after.machine);
  image::ImagePtr image = MakeImage(9, 7, testing::Pattern);
  image->bytes.resize(image->size() + tail, 0x5A);  // bytes after the rows, kept as they are
  std::vector<std::uint8_t> given;
  if (room != Room::kNone) {
    given.assign(room == Room::kSmall ? image->size() - 1 : image->size() + 50, 0xEE);
  }
  DocumentState document;
  const char* problem =
      toFilter ? OpenDocumentImageToFilter(document, std::move(image), std::move(given))
               : OpenDocumentImage(document, std::move(image));
  EXPECT_EQ(problem, nullptr);
  document.selection = selection;
  FilterCodes codes;
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(*after.machine, {filter.red, filter.green, filter.blue}, codes, message),
            0)
      << message;
  RunFailures failures;
  failures.Reset(document.imageH());
  document.failures = &failures;
  testing::RecordingWindows windows;
  document.running.store(true);
  RunFilter(codes, document, *after.machine, windows, threads);
  after.failed = failures.Total();
  after.current = document.current->bytes;
  const image::PixelView backup = image::ViewPixels(*document.backup);
  after.backup.assign(backup.StoredRows(), backup.StoredRows() + backup.StoredSize());
  after.texts = windows.statusTexts();
  EXPECT_TRUE(UndoFilter(document));
  after.undone = document.current->bytes;
  return after;
}

// A document opened to be filtered has its image copied once, by the run: every run then
// leaves what it leaves in a document opened with its backup copy, and Undo restores alike.
TEST(OpenDocumentImageToFilter, RunsAndUndoesAsAnOpenedDocument) {
  const testing::FilterCase filters[] = {
      {"255-r", "g", "b"},
      {"R(max(x-1,0),y)", "G(x,min(y+1,height-1))", "B(width-1-x,height-1-y)"},
      {"R(x+3,y)", "if(x==2, 1/0, g)", "b"},     // pixels that fail
      {"s=if(x==0, r, (s*3+r)/4)", "g", "k*b"},  // a value carried along the row
      {testing::kEscapeLoop, "rand()%256", "b"},
  };
  const image::SelectionRect selections[] = {{0, 0, 0, 0}, {2, 1, 6, 5}};
  for (const testing::FilterCase& filter : filters) {
    for (const image::SelectionRect& selection : selections) {
      for (const int threads : {1, 4}) {
        for (const std::size_t tail : {std::size_t(0), std::size_t(6)}) {
          SCOPED_TRACE(std::string(filter.red) + ", " + filter.green + ", " + filter.blue +
                       "; threads " + std::to_string(threads) + ", selection " +
                       std::to_string(selection.x1) + ", tail " + std::to_string(tail));
          const AfterRun expected = RunOnce(false, filter, threads, selection, tail);
          for (const Room room : {Room::kNone, Room::kSmall, Room::kLarge}) {
            SCOPED_TRACE("room " + std::to_string(int(room)));
            const AfterRun actual = RunOnce(true, filter, threads, selection, tail, room);
            EXPECT_EQ(actual.current, expected.current);
            EXPECT_EQ(actual.backup, expected.backup);
            EXPECT_EQ(actual.undone, expected.undone);
            EXPECT_EQ(actual.texts, expected.texts);
            EXPECT_EQ(actual.failed.pixels, expected.failed.pixels);
            EXPECT_EQ(actual.failed.message, expected.failed.message);
            testing::ExpectSameMachine(*expected.machine, *actual.machine);
          }
        }
      }
    }
  }
}

TEST(OpenDocumentImageToFilter, KeepsTheHeadersAndRefusesNoImage) {
  DocumentState document;
  image::ImagePtr image = MakeImage(5, 3, Checks);
  image->bytes.resize(image->size() + 3, 0x77);
  const std::vector<std::uint8_t> bytes = image->bytes;
  ASSERT_EQ(OpenDocumentImageToFilter(document, std::move(image)), nullptr);
  EXPECT_EQ(document.current->bytes, bytes);
  ASSERT_EQ(document.backup->size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + image::kHeadersSize,
                         document.backup->bytes.begin()));
  EXPECT_TRUE(std::equal(bytes.end() - 3, bytes.end(), document.backup->bytes.end() - 3));
  EXPECT_EQ(document.imageW(), 5);
  EXPECT_EQ(document.imageH(), 3);
  const image::ImageBuffer* current = document.current.get();
  EXPECT_STREQ(OpenDocumentImageToFilter(document, nullptr), image::kOutOfMemoryMessage);
  EXPECT_EQ(document.current.get(), current);
}

// Room that can hold the backup becomes its block; room too small is let go.
TEST(OpenDocumentImageToFilter, MakesTheBackupInRoomThatHoldsIt) {
  for (const std::size_t extra : {std::size_t(0), std::size_t(1), std::size_t(40)}) {
    DocumentState document;
    image::ImagePtr image = MakeImage(6, 4, Checks);
    const std::vector<std::uint8_t> bytes = image->bytes;
    std::vector<std::uint8_t> room(bytes.size() + extra, 0xEE);
    const std::uint8_t* place = room.data();
    ASSERT_EQ(OpenDocumentImageToFilter(document, std::move(image), std::move(room)), nullptr);
    EXPECT_EQ(document.backup->data(), place) << extra;
    EXPECT_EQ(document.backup->size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + image::kHeadersSize,
                           document.backup->bytes.begin()));
  }
  // Too small: a block of its own, as large as the image (the room may be let go first and
  // its place given out again, so the place tells nothing here).
  DocumentState document;
  image::ImagePtr image = MakeImage(6, 4, Checks);
  const std::size_t size = image->size();
  std::vector<std::uint8_t> room(size - 1, 0xEE);
  ASSERT_EQ(OpenDocumentImageToFilter(document, std::move(image), std::move(room)), nullptr);
  EXPECT_EQ(document.backup->size(), size);
  EXPECT_GE(document.backup->bytes.capacity(), size);
}

TEST(OpenDocumentImageToFilter, LeavesTheDocumentWhenThereIsNoImage) {
  DocumentState document;
  ASSERT_EQ(OpenDocumentImageToFilter(document, MakeImage(2, 2, Checks)), nullptr);
  const image::ImageBuffer* current = document.current.get();
  EXPECT_STREQ(OpenDocumentImageToFilter(document, nullptr, std::vector<std::uint8_t>(64)),
               image::kOutOfMemoryMessage);
  EXPECT_EQ(document.current.get(), current);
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
