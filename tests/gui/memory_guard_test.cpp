// A message whose handling runs out of memory: the real message box says so, and the
// program goes on with its windows.

#include <gtest/gtest.h>

#include <new>

#include "gui_harness.h"
#include "ui/app.h"
#include "ui/memory_guard.h"

namespace pixmuta::gui_test {
namespace {

LRESULT RunOutOfMemory() { throw std::bad_alloc(); }

TEST(MemoryGuard, AMessageThatRunsOutOfMemoryShowsTheBoxAndCountsAsHandled) {
  AppSession session;
  BoxAnswers answers;
  answers.Push(IDOK);
  const HWND frame = ui::App().frame;
  const LRESULT result = ui::GuardedMessage<LRESULT>(frame, WM_COMMAND, 0, RunOutOfMemory);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("エラー"));
  EXPECT_EQ(answers.seen()[0].text, Wide("メモリが足りません"));
  EXPECT_TRUE(IsWindow(frame));
}

TEST(MemoryGuard, APaintThatRunsOutOfMemoryIsDroppedWithoutABox) {
  AppSession session;
  BoxAnswers answers;  // a box would be unexpected and fail the test
  const HWND view = ui::App().view;
  InvalidateRect(view, nullptr, FALSE);
  const LRESULT result = ui::GuardedMessage<LRESULT>(view, WM_PAINT, 0, RunOutOfMemory);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));  // marked painted, so no paint loops
  // A handled message of the same window still works afterwards.
  const LRESULT handled = ui::GuardedMessage<LRESULT>(view, WM_COMMAND, 7, [] { return 3; });
  EXPECT_EQ(handled, 3);
}

}  // namespace
}  // namespace pixmuta::gui_test
