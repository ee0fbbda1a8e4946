#pragma once
// A seeded generator of expression texts for the differential test: valid expressions of
// every operator, function and construct of the language, ones that fail while running
// (overflows, bad arguments, stacks, tables, the step limit), and broken texts that the
// compiler refuses. The same seed gives the same texts.

#include <cstdint>
#include <string>

#include "seeded_random.h"

namespace pixmuta::vm::test {

// Names the generated texts use beside the predefined variables; the machine a text is
// compiled on must have them (see differential_machine.h).
constexpr const char* kExtraNumVars[] = {"huge", "notnum", "negzero", "big"};
constexpr const char* kStrVars[] = {"name", "longtext", "jp"};
// Macros with their bodies: sq(1 argument), sum3(3), konst(1, no reference), twice(1) and
// dangling, whose body names sq without an argument list.
struct MacroPreset {
  const char* name;
  const char* body;
};
constexpr MacroPreset kMacros[] = {
    {"sq", "($1)*($1)"}, {"sum3", "$1+$2+$3"}, {"konst", "3.5"},
    {"twice", "$1+$1"},  {"dangling", "sq+1"},
};

struct GeneratorOptions {
  int maxDepth = 4;
  // Share of texts, in percent, that are mutated into something the compiler may refuse.
  int brokenPercent = 15;
  // Share, in per mille, of loops that never end and so meet the step limit.
  int endlessLoopPerMille = 0;
};

class ExpressionGenerator {
 public:
  ExpressionGenerator(std::uint32_t seed, GeneratorOptions options);

  std::string Next();

 private:
  std::string Num(int depth);
  std::string Str(int depth);
  std::string Condition(int depth);
  std::string Any(int depth);

  std::string NumAtom();
  std::string StrAtom();
  std::string NumVar();
  std::string Assignable();
  std::string Loop(int depth, bool stringBody);
  std::string NumFunction(int depth);
  std::string NumOperator(int depth);
  std::string Definition(int depth);
  std::string Edge();
  std::string Stress();
  std::string FullCode();
  std::string Break(std::string text);

  SeededRandom random_;
  GeneratorOptions options_;
  int loopLevel_ = 0;  // loops nest two deep; the counters are i and j
};

}  // namespace pixmuta::vm::test
