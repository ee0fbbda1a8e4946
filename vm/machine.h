#pragma once
// Machine: the process-wide state of the expression language in one record, handed to
// the compiler and the interpreter: the variable and macro tables, the work slots, the
// value stacks, the random generator and the language's hooks. The program holds one;
// tests make fresh ones.

#include <array>
#include <atomic>
#include <cstdint>

#include "vm/exec_code.h"

namespace pixmuta::vm {

constexpr int kNameSize = 21;  // names of up to 20 characters and a NUL

constexpr int kNumVarCount = 100;   // usable 1..99
constexpr int kStrVarCount = 50;    // usable 1..49
constexpr int kMacroCount = 50;     // usable 1..49
constexpr int kNumSlotCount = 100;  // wf, usable 1..99
constexpr int kStrSlotCount = 50;   // ws, usable 1..49
constexpr int kNumStackSize = 20;   // at most 19 filled
constexpr int kStrStackSize = 10;   // at most 9 filled

struct NumVar {
  char name[kNameSize] = {};  // empty: the entry is free
  double value = 0.0;
};

struct StrVar {
  char name[kNameSize] = {};
  char value[kTextSize] = {};
};

struct Macro {
  char name[kNameSize] = {};
  char body[kTextSize] = {};
  std::uint8_t argCount = 0;  // 1..10
};

struct LanguageHooks;  // vm/language_hooks.h

struct Machine {
  std::array<NumVar, kNumVarCount> numVars;
  std::array<StrVar, kStrVarCount> strVars;
  std::array<Macro, kMacroCount> macros;

  double wf[kNumSlotCount] = {};
  char ws[kStrSlotCount][kTextSize] = {};

  double numStack[kNumStackSize] = {};
  std::int32_t numStackCount = 0;
  char strStack[kStrStackSize][kTextSize] = {};
  std::int32_t strStackCount = 0;

  // rand/srand. The state belongs to the evaluating thread: the filter run sets it back
  // to 1 on each new worker thread.
  std::uint32_t randState = 1;

  // What define and defunc ask of the language; null until the language installs it.
  const LanguageHooks* language = nullptr;

  // The running flag of the run this machine evaluates for, or null. When it is cleared,
  // an evaluation under way ends with a failure (vm/stop_request.h). A run sets it for
  // its own time and takes it away at its end.
  const std::atomic<bool>* running = nullptr;
};

}  // namespace pixmuta::vm
