// A pasted image's title, and when Paste is refused.

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "ui/logic/view_commands.h"
#include "ui/logic/view_texts.h"

namespace pixmuta::ui {
namespace {

TEST(PastedTitle, AnImageWithoutAFileIsNamedAsPasted) {
  EXPECT_EQ(ViewTitle("", 320, 200, 100), "Pixmuta - (貼り付け) [320×200] (100％)");
  EXPECT_EQ(ViewTitle("", 1, 1, 1600), "Pixmuta - (貼り付け) [1×1] (1600％)");
  // A path that names a folder is still a path, not a pasted image.
  EXPECT_EQ(ViewTitle("C:\\a\\", 2, 3, 50), "Pixmuta -  [2×3] (50％)");
}

TEST(PasteCommand, RefusedWhileRunningOrDraggingLikeOpen) {
  for (bool hasImage : {false, true}) {
    for (bool running : {false, true}) {
      for (bool dragging : {false, true}) {
        SCOPED_TRACE(::testing::Message() << hasImage << running << dragging);
        EXPECT_EQ(IsViewCommandIgnored(IDM_PASTE, hasImage, running, dragging),
                  IsViewCommandIgnored(IDM_OPEN, hasImage, running, dragging));
        EXPECT_EQ(IsViewCommandIgnored(IDM_PASTE, hasImage, running, dragging),
                  running || dragging);
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::ui
