/*
 * Drives PreviewSchedule through sequences of events and checks the action it returns for each.
 * The schedule itself only decides: a change asks for a timer, the end of the pause starts a
 * computation with a new generation number, and a finished computation is shown only if its
 * generation is still the current one. Changes, dropping and switching off all make a running
 * computation stale.
 */
#include "ui/logic/preview_schedule.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

using A = PreviewAction;

// Switching off what is already off returns kNothing rather than kDrop.
TEST(PreviewSchedule, OffAtStartAndDeafToChanges) {
  PreviewSchedule s;
  EXPECT_FALSE(s.enabled());
  EXPECT_EQ(s.Changed(), A::kNothing);
  EXPECT_EQ(s.PauseEnded(), A::kNothing);
  EXPECT_EQ(s.generation(), 0u);
  EXPECT_EQ(s.SetEnabled(false), A::kNothing);
}

// Every change asks for the timer again, so a burst of changes leads to one computation. The end
// of the pause uses up the pending change.
TEST(PreviewSchedule, APauseAfterTheLastChangeStartsOneComputation) {
  PreviewSchedule s;
  EXPECT_EQ(s.SetEnabled(true), A::kArmTimer);
  EXPECT_EQ(s.Changed(), A::kArmTimer);
  EXPECT_EQ(s.Changed(), A::kArmTimer);
  EXPECT_EQ(s.PauseEnded(), A::kStart);
  EXPECT_EQ(s.generation(), 1u);
  EXPECT_TRUE(s.computing());
  // a second timer message without a change starts nothing
  EXPECT_EQ(s.PauseEnded(), A::kNothing);
  EXPECT_EQ(s.Finished(1), A::kShow);
  EXPECT_EQ(s.shown(), 1u);
  EXPECT_FALSE(s.computing());
  EXPECT_EQ(s.Finished(1), A::kNothing);
}

TEST(PreviewSchedule, ANewChangeMakesTheComputationUnderWayStale) {
  PreviewSchedule s;
  s.SetEnabled(true);
  // Switching on already counts as a pending change, so no call to Changed is needed before the
  // first start.
  ASSERT_EQ(s.PauseEnded(), A::kStart);  // generation 1
  EXPECT_EQ(s.Changed(), A::kArmTimer);
  EXPECT_FALSE(s.computing());
  EXPECT_EQ(s.Finished(1), A::kNothing);  // it ended before the window cancelled it
  ASSERT_EQ(s.PauseEnded(), A::kStart);   // generation 2
  // Generation 2 is now running, so the late result of generation 1 must neither be shown nor end
  // it.
  EXPECT_EQ(s.Finished(1), A::kNothing);
  EXPECT_EQ(s.shown(), 0u);
  EXPECT_EQ(s.Finished(2), A::kShow);
  EXPECT_EQ(s.shown(), 2u);
}

TEST(PreviewSchedule, DropAndOffForgetEverything) {
  struct Case {
    bool turnOff;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    PreviewSchedule s;
    s.SetEnabled(true);
    ASSERT_EQ(s.PauseEnded(), A::kStart);
    ASSERT_EQ(s.Finished(1), A::kShow);
    s.Changed();
    ASSERT_EQ(s.PauseEnded(), A::kStart);
    s.Changed();  // a pause under way
    // At this point result 1 is shown, computation 2 is stale and a pause is pending; either call
    // must clear all of it. Only SetEnabled(false) also turns the schedule off.
    EXPECT_EQ(c.turnOff ? s.SetEnabled(false) : s.Drop(), A::kDrop);
    EXPECT_EQ(s.shown(), 0u);
    EXPECT_FALSE(s.computing());
    EXPECT_EQ(s.Finished(2), A::kNothing);
    EXPECT_EQ(s.PauseEnded(), A::kNothing);  // the pause's timer fires after the drop
    EXPECT_EQ(s.enabled(), !c.turnOff);
    // a later change starts again while on
    EXPECT_EQ(s.Changed(), c.turnOff ? A::kNothing : A::kArmTimer);
  }
}

TEST(PreviewSchedule, PausesOfTheTwoKindsOfChange) {
  EXPECT_EQ(PauseOf(PreviewChange::kExpression), 300);
  EXPECT_LT(PauseOf(PreviewChange::kView), PauseOf(PreviewChange::kExpression));
}

}  // namespace
}  // namespace pixmuta::ui
