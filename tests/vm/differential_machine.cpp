#include "differential_machine.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "expression_generator.h"
#include "lang/macro_definition.h"
#include "lang/predefined_variables.h"
#include "table_pixel_reader.h"
#include "vm/assertion.h"
#include "vm/error_text.h"
#include "vm/name_tables.h"

namespace pixmuta::vm::test {

namespace {

double RandomNumber(SeededRandom& random) {
  static constexpr double kValues[] = {0.0,
                                       -0.0,
                                       1.0,
                                       -1.0,
                                       0.5,
                                       255.0,
                                       1e19,
                                       -1e19,
                                       1e-20,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity()};
  if (random.Percent(50)) return random.Pick(kValues);
  // The 32 random bits are read as a signed number and divided by 1024, giving values from
  // -2097152 to just under 2097152 in steps of 1/1024, which a double holds exactly.
  return static_cast<double>(static_cast<std::int32_t>(random.Bits())) / 1024.0;
}

// A short text, followed by random bytes up to the end of the buffer.
void RandomText(SeededRandom& random, char* text) {
  std::uint32_t bytes = random.Bits();
  for (int i = 0; i < kTextSize; ++i) {
    // One draw seeds this whole fill, so a text takes the same number of draws from the source
    // whatever the buffer size.
    bytes = bytes * 1664525u + 1013904223u;
    text[i] = static_cast<char>(bytes >> 24);
  }
  static constexpr const char* kTexts[] = {"", "old", "stale text", "ws", "0.5"};
  const char* chosen = random.Pick(kTexts);
  // The copy includes the terminator and leaves the random bytes behind it, so a read past the
  // text's end meets noise instead of zeros.
  std::memcpy(text, chosen, std::strlen(chosen) + 1);
  text[kMaxText] = '\0';
}

}  // namespace

void StartMachine(Machine& machine, SeededRandom& random) {
  char errorText[kErrorTextSize];
  lang::DefinePredefinedVariables(machine);
  const double extras[] = {1e19, std::numeric_limits<double>::quiet_NaN(), -0.0, 4e9};
  static_assert(sizeof extras / sizeof extras[0] == sizeof kExtraNumVars / sizeof kExtraNumVars[0]);
  for (std::size_t i = 0; i < sizeof extras / sizeof extras[0]; ++i) {
    const int defined = vm::DefineNumVar(machine, kExtraNumVars[i], extras[i], errorText);
    PIXMUTA_ASSERT(defined);
  }
  const std::string longText(150, 'L');
  const char* texts[] = {"Pix", longText.c_str(), "日本語"};
  static_assert(sizeof texts / sizeof texts[0] == sizeof kStrVars / sizeof kStrVars[0]);
  for (std::size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
    const int defined = vm::DefineStrVar(machine, kStrVars[i], texts[i], errorText);
    PIXMUTA_ASSERT(defined);
  }
  for (const MacroPreset& macro : kMacros) {
    const int defined = lang::DefineMacro(machine, macro.name, macro.body, errorText);
    PIXMUTA_ASSERT(defined);
  }

  for (double& slot : machine.wf) slot = RandomNumber(random);
  for (char* slot : machine.ws) RandomText(random, slot);
  machine.numStackCount = random.Below(kNumStackSize);
  for (double& entry : machine.numStack) entry = RandomNumber(random);
  machine.strStackCount = random.Below(kStrStackSize);
  for (char* entry : machine.strStack) RandomText(random, entry);
  machine.randState = random.Bits();
}

void SetPixelVariables(Machine& machine, int pixel) {
  // The predefined variables keep the entries they were given first.
  static const std::array<int, 11> kEntries = [] {
    static constexpr const char* kNames[] = {"x",      "y",    "r",     "g",   "b",     "width",
                                             "height", "left", "right", "top", "bottom"};
    // A fresh machine is used for the lookup because the one passed in may have gained other
    // variables by then. It happens once, and the entries serve later calls for other machines
    // too.
    auto fresh = std::make_unique<Machine>();
    lang::DefinePredefinedVariables(*fresh);
    std::array<int, 11> entries{};
    char errorText[kErrorTextSize];
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i] = IndexOf(vm::FindNumVar(*fresh, kNames[i], errorText));
    }
    return entries;
  }();
  const int count = kTableWidth * kTableHeight;
  // The second remainder brings negative indexes into range: with a count of 12, -1 % 12 is -1,
  // adding 12 gives 11, and 11 % 12 stays 11.
  const int index = ((pixel % count) + count) % count;
  const TablePixel& p = kPixelTable[index];
  // The order must match kNames, since the loop below pairs values with entries by position.
  const double values[11] = {static_cast<double>(index % kTableWidth),
                             static_cast<double>(index / kTableWidth),
                             static_cast<double>(p.r),
                             static_cast<double>(p.g),
                             static_cast<double>(p.b),
                             kTableWidth,
                             kTableHeight,
                             0,
                             kTableWidth - 1,
                             0,
                             kTableHeight - 1};
  for (std::size_t i = 0; i < kEntries.size(); ++i) machine.numVars[kEntries[i]].value = values[i];
}

}  // namespace pixmuta::vm::test
