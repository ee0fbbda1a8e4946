#include "ui/logic/view_commands.h"

#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace pixmuta::ui {
namespace {

// When each command of the view is refused: without an image, while a filter runs, while a
// selection is dragged.
struct Refusal {
  int command;
  bool withoutImage, whileRunning, whileDragging;
};

constexpr Refusal kRefusals[] = {
    {IDM_APPLY_ZOOM, true, false, false},   {IDM_ZOOM_POPUP, true, false, true},
    {IDM_OPEN_PATH, false, false, false},   {IDM_OPEN, false, true, true},
    {IDM_SAVE_AS, true, true, false},       {IDM_FILTER, false, false, false},
    {IDM_HISTOGRAM, false, false, false},   {IDM_UNDO, true, true, true},
    {IDM_COPY, true, true, false},          {IDM_SELECT_CURSOR, false, false, false},
    {IDM_ZOOM_CURSOR, false, false, false}, {IDM_CLOSE, false, true, true},
    {IDM_REDO, true, true, true},           {IDM_ZOOM_FIT, true, false, true},
    {IDM_ZOOM_IN, true, false, true},       {IDM_ZOOM_OUT, true, false, true},
    {IDM_ZOOM_ACTUAL, true, false, true},   {IDM_SELECT_ALL, true, false, true},
    {IDM_SELECT_NONE, true, false, true},
};

void ExpectRefusals(const Refusal& r) {
  // The bits of state are the three flags. State 5 is an image and a drag without a running
  // filter: IDM_ZOOM_POPUP is refused there, IDM_SAVE_AS is not.
  for (int state = 0; state < 8; ++state) {
    const bool hasImage = state & 1, running = state & 2, dragging = state & 4;
    SCOPED_TRACE(::testing::Message() << "command " << r.command << " image " << hasImage
                                      << " running " << running << " dragging " << dragging);
    const bool refused = (r.withoutImage && !hasImage) || (r.whileRunning && running) ||
                         (r.whileDragging && dragging);
    EXPECT_EQ(IsViewCommandIgnored(r.command, hasImage, running, dragging), refused);
  }
}

TEST(ViewCommands, EachCommandIsRefusedInItsStates) {
  for (const Refusal& r : kRefusals) ExpectRefusals(r);
}

TEST(ViewCommands, SaveIsRefusedWhereSaveAsIs) {
  ExpectRefusals(Refusal{IDM_SAVE, true, true, false});
}

TEST(ViewCommands, EveryZoomLevelIsRefusedWithoutAnImageOrWhileDragging) {
  for (int command = IDM_ZOOM_FIRST; command <= IDM_ZOOM_LAST; ++command) {
    ExpectRefusals(Refusal{command, true, false, true});
  }
}

TEST(ViewCommands, EveryRecentFileIsRefusedAsOpenIs) {
  for (int command = IDM_RECENT_FIRST; command <= IDM_RECENT_LAST; ++command) {
    ExpectRefusals(Refusal{command, false, true, true});
  }
}

TEST(ViewCommands, OtherIdsAreIgnored) {
  for (int command : {0, 1, 108, 112, IDM_EXIT, IDM_ABOUT, 40002, 40065, IDM_CLOSE + 1,
                      IDM_RECENT_FIRST - 1, IDM_RECENT_LAST + 1, -40050}) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(IsViewCommandIgnored(command, true, false, false));
  }
}

}  // namespace
}  // namespace pixmuta::ui
