#include "ui/logic/dialog_keys.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

struct KeyCase {
  unsigned key;
  HeldKeys held;
  bool keptByEdit;
};

constexpr bool kKept = true;
constexpr HeldKeys kCtrl{true, false, false};
constexpr HeldKeys kCtrlShift{true, true, false};

constexpr KeyCase kKeys[] = {
    // The keys an edit box needs for its text.
    {'C', kCtrl, kKept},
    {'V', kCtrl, kKept},
    {'X', kCtrl, kKept},
    {'Z', kCtrl, kKept},
    {'A', kCtrl, kKept},
    // The frame's shortcuts.
    {'Z', kCtrlShift, !kKept},  // Redo
    {'Y', kCtrl, !kKept},
    {'U', kCtrl, !kKept},
    {'F', kCtrl, !kKept},
    {'H', kCtrl, !kKept},
    {'O', kCtrl, !kKept},
    {'S', kCtrl, !kKept},
    {'S', kCtrlShift, !kKept},
    // Without Control, or with Alt, a letter is not the box's shortcut.
    {'C', HeldKeys{}, !kKept},
    {'Z', HeldKeys{false, true, false}, !kKept},
    {'C', HeldKeys{true, false, true}, !kKept},
};

TEST(DialogKeys, AnEditBoxKeepsOnlyTheKeysItsTextNeeds) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(::testing::Message() << char(c.key) << " ctrl " << c.held.control << " shift "
                                      << c.held.shift << " alt " << c.held.alt);
    EXPECT_EQ(EditKeepsKey(c.key, c.held), c.keptByEdit);
  }
}

}  // namespace
}  // namespace pixmuta::ui
