#include "ui/logic/dialog_keys.h"

namespace pixmuta::ui {

bool EditKeepsKey(unsigned key, HeldKeys held) {
  if (!held.control || held.alt) return false;
  switch (key) {
    case 'C':
    case 'V':
    case 'X':
    case 'A': return true;
    case 'Z': return !held.shift;
    default: return false;
  }
}

}  // namespace pixmuta::ui
