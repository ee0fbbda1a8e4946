#include "lang/predefined_variables.h"

#include "lang/install_language.h"
#include "lang/names.h"
#include "vm/assertion.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

// The order sets the indexes: x is 1, bottom 11 and a 12, so inserting a name shifts those behind
// it.
constexpr const char* kPredefinedNames[kPredefinedVariableCount] = {
    "x", "y", "r", "g", "b", "width", "height", "left", "right", "top", "bottom",
    "a", "c", "d", "e", "f", "h",     "i",      "j",    "k",     "l",   "m",
    "n", "o", "p", "q", "s", "t",     "u",      "v",    "w",     "z",
};

}  // namespace

void DefinePredefinedVariables(vm::Machine& machine) {
  InstallLanguage(machine);
  ClearNumVars(machine);
  char errorText[vm::kErrorTextSize];
  for (const char* name : kPredefinedNames) {
    // The emptied table has room for them all, and none is defined twice.
    const int defined = DefineNumVar(machine, name, 0.0, errorText);
    PIXMUTA_ASSERT(defined);
  }
}

}  // namespace pixmuta::lang
