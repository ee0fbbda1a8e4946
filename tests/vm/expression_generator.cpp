#include "expression_generator.h"

#include <initializer_list>
#include <utility>

namespace pixmuta::vm::test {

namespace {

// 1e182: its fcvt text is longer than a string holds.
constexpr char kLongNumber[] =
    "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

// Numbers at the edges of the language's checks beside ordinary ones: 1e19 (the largest
// result), 1e-19 (the smallest logarithm), 20 and 21 (factorials), 44.5 and 45 (cosh),
// 10000 and 9999.5 (srand), 1.0000001 (acos), 1e182.
constexpr const char* kNumbers[] = {
    "0",
    "1",
    "2",
    "3",
    "7",
    "10",
    "12.",
    "0.5",
    "2.5",
    "255",
    "64",
    "20",
    "21",
    "44.5",
    "45",
    "100",
    "10000",
    "9999.5",
    "1.0000001",
    "4000000000",
    "10000000000000000000",
    "0.0000000001",
    "0.0000000000000000001",
    "0.00000000000000000001",
    "3.141592653589793",
    "123456789.125",
    "0.1",
    "(-2)",
    "(-0.5)",
    "(-10000000000000000000)",
    kLongNumber,
};

// The loop counters i and j are left out, because Assignable draws from this list and a body that
// wrote to its counter could keep a loop from ending.
constexpr const char* kPredefined[] = {
    "x",      "y", "r", "g", "b", "width", "height", "left", "right", "top",
    "bottom", "a", "c", "d", "e", "f",     "h",      "k",    "l",     "m",
    "n",      "o", "p", "q", "s", "t",     "u",      "v",    "w",     "z",
};

// A text of 100 bytes.
constexpr char kLongText[] =
    "\"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"
    "abcdefghijklmnopqrstuv\"";

// Literals come in quotes or in brackets; the bracketed ones here carry quotes or inner brackets.
// Several begin like numbers, which gives atof something to read.
constexpr const char* kTexts[] = {
    "\"\"",     "\"a\"",        "\"abc\"",   "\"ABC\"",  "\"Pix\"",      "\"muta\"",
    "\"bc\"",   "\"abcabc\"",   "\"hello\"", "\"l\"",    "\" 12.5xyz\"", "\"1e3\"",
    "\"nan\"",  "\"-0\"",       "\"1e400\"", "\"0x1A\"", "\"日本\"",     "\"ア\"",
    "\"aBc1\"", "[say \"hi\"]", "[a[b]c]",   "\"$1\"",   kLongText,
};

constexpr const char* kNumFunctions1[] = {
    "abs", "acos", "asin",  "atan", "ceil", "cos",  "cosh", "exp", "floor",
    "log", "log2", "log10", "modf", "sin",  "sinh", "sqrt", "tan", "tanh",
};
constexpr const char* kNumFunctions2[] = {"and", "or", "xor", "hypot", "mod", "pow"};
constexpr const char* kArithmetic[] = {"+",  "-",  "*",   "/",   "%",   "^",
                                       "++", "--", "add", "sub", "mul", "div"};
constexpr const char* kComparisons[] = {"<", "<=", ">", ">=", "==", "!=", "equal", "notequal"};
constexpr const char* kAssignments[] = {"=", "+=", "-=", "*=", "/=", "%=", "^="};
constexpr const char* kStrAssignments[] = {"=", "+=", "-="};
constexpr const char* kStrFunctions1[] = {"strlwr", "strupr", "strrev"};
constexpr const char* kPixels[] = {"R", "G", "B"};

// Names for define and defunc: new ones, existing ones of either kind, and bad ones.
constexpr const char* kNumNames[] = {
    "\"dn1\"", "\"dn2\"", "\"x\"",   "\"huge\"", "\"sin\"",  "\"if\"",
    "\"9a\"",  "\"\"",    "\"a-b\"", "\"_u\"",   "\"name\"", "\"averyveryverylongname21\"",
    "\"sq\""};
constexpr const char* kStrNames[] = {"\"ds1\"", "\"ds2\"", "\"name\"", "\"jp\"",
                                     "\"x\"",   "\"sq\"",  "\"for\""};
constexpr const char* kMacroNames[] = {"\"mf1\"", "\"mf2\"", "\"x\"",
                                       "\"sq\"",  "\"9a\"",  "\"name\""};
// Some bodies are incomplete, such as [x+] and [(], and others use odd parameter numbers, such as
// $0 and $11, so a definition can meet bad text as well as good.
constexpr const char* kMacroBodies[] = {
    "[$1+1]", "[($1)*($2)]", "[nothing*2]", "\"3.5\"", "[sq(2)]", "[$1+\"a\"]",
    "[$0]",   "[$11]",       "[$]",         "[x+]",    "[(]",     "[strlen($1)]",
};

// Texts the compiler refuses, one fault each.
constexpr const char* kBrokenTexts[] = {
    "x y",
    "sin x",
    "(x",
    "x)",
    "(x)(y)",
    ",x",
    "x,",
    "$1+1",
    "a=b=3",
    "2+=3",
    "\"ab\"+1",
    "max(1,2,3,4,5,6)",
    "min()",
    "if(1,2)",
    "\"abc",
    "[abc",
    "foo+1",
    "1.5.2",
    ".5",
    "a&b",
    "- -a",
    "dangling(1)",
    "sq(1,2)",
    "for(1,2)",
    "while(1)",
    "if(1,2,\"s\")",
    "konst(1,2)",
    "sum3(1,2,3,4,5,6,7,8,9,10,11)",
    "mf1(2)",
    "x\ty",
    "let(1,2,3,4,5,6,7,8,9,10,11)",
    "R(1)",
    "R(1,2,3,4)",
    "G(1,\"a\",0)",
    "width()",
    "height(1,2)",
    "width(\"a\")",
    "x+width y",
    "pop(1)",
    "strlen(1)",
    "abs(\"a\")",
    "a'b",
    "sin(1,2,3,4,5,6,7)",
    "name+1",
    // A literal of 201 bytes.
    "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaa\"",
};
// Pieces that Break puts in at a random position: brackets, operators, names and signs that easily
// upset the text around them.
constexpr const char* kInserted[] = {
    "(",   ")",  ",",   "+", "-", "=",   "!", "@",  "\"", "[",    "]",    "$1", "x",  "1",
    "sin", "if", "for", "&", ".", "foo", "#", "\\", "++", "name", "日本", " ",  "sq", "0",
};

// Joins the parts. The parts of a braced list are made from left to right, which is what
// keeps the random draws in the same order with every compiler (the operands of + are not).
std::string Cat(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

}  // namespace

ExpressionGenerator::ExpressionGenerator(std::uint32_t seed, GeneratorOptions options)
    : random_(seed), options_(options) {}

std::string ExpressionGenerator::Next() {
  // About one text in 200 is the long one that fills the code; it skips both the joining and the
  // damage below.
  if (random_.Below(200) == 0) return FullCode();
  std::string text;
  const int segments = random_.Between(1, 3);
  for (int i = 0; i < segments; ++i) {
    if (i > 0) text += ", ";
    text += Any(options_.maxDepth);
  }
  if (random_.Percent(options_.brokenPercent)) text = Break(std::move(text));
  return text;
}

std::string ExpressionGenerator::FullCode() {
  // Two loops that never run take 12 instructions and 6 work slots; with 88 operators more
  // the code fills all of 0..99, with 89 the compiler refuses it.
  static constexpr int kOperators[] = {86, 87, 88, 88, 88, 89};
  static constexpr const char* kOperands[] = {"1", "2", "x", "r"};
  static constexpr const char* kJoins[] = {"+", "-", "*"};
  std::string text = "while(0, 0), while(0, 0), 1";
  // The value 88 stands three times among the six, so half of these texts fill the code exactly
  // and one in six is refused.
  const int count = random_.Pick(kOperators);
  for (int i = 0; i < count; ++i) {
    text += random_.Pick(kJoins);
    text += random_.Pick(kOperands);
  }
  return text;
}

std::string ExpressionGenerator::Any(int depth) {
  return random_.Percent(60) ? Num(depth) : Str(depth);
}

std::string ExpressionGenerator::Condition(int depth) {
  // A condition may be a text as well as a number, so both kinds of test get compiled.
  return random_.Percent(70) ? Num(depth) : Str(depth);
}

std::string ExpressionGenerator::NumVar() {
  // The second test applies to the 80 percent left by the first, so a loop counter comes up in 8
  // percent of calls and a predefined name in 72. A counter can thus be read outside a loop too.
  if (random_.Percent(20)) return random_.Pick(kExtraNumVars);
  if (random_.Percent(10)) return random_.Percent(50) ? "i" : "j";
  return random_.Pick(kPredefined);
}

std::string ExpressionGenerator::Assignable() {
  // Never the loop counters, so that every generated loop ends.
  return random_.Percent(20) ? random_.Pick(kExtraNumVars) : random_.Pick(kPredefined);
}

std::string ExpressionGenerator::NumAtom() {
  if (random_.Percent(45)) {
    // Of all atoms, 13.5 percent are whole numbers from 0 to 299, 31.5 percent come from kNumbers
    // and 55 percent are variables.
    if (random_.Percent(30)) return std::to_string(random_.Below(300));
    return random_.Pick(kNumbers);
  }
  return NumVar();
}

std::string ExpressionGenerator::StrAtom() {
  if (random_.Percent(35)) return random_.Pick(kStrVars);
  return random_.Pick(kTexts);
}

std::string ExpressionGenerator::Num(int depth) {
  if (depth <= 0 || random_.Percent(25)) return NumAtom();
  const int d = depth - 1;
  const int kind = random_.Below(100);
  if (kind < 25) return NumOperator(depth);
  if (kind < 43) return NumFunction(depth);
  if (kind < 50) return Cat({"if(", Condition(d), ", ", Num(d), ", ", Num(d), ")"});
  if (kind < 56 && loopLevel_ < 2) return Loop(depth, false);
  if (kind < 60) return Cat({"let(", Any(d), ", ", Num(d), ")"});
  if (kind < 67) {
    switch (random_.Below(5)) {
      case 0: return "strlen(" + Str(d) + ")";
      case 1: return Cat({"strcmp(", Str(d), ", ", Str(d), ")"});
      case 2: return Cat({"strstr(", Str(d), ", ", Str(d), ")"});
      case 3: return "atof(" + Str(d) + ")";
      default: return Cat({"(", Str(d), " ", random_.Pick(kComparisons), " ", Str(d), ")"});
    }
  }
  if (kind < 72) return Definition(depth);
  if (kind < 77) {
    switch (random_.Below(3)) {
      case 0: return "push(" + Num(d) + ")";
      case 1: return "fpop()";
      default: return "pop(" + Assignable() + ")";
    }
  }
  if (kind < 82) {
    const std::string xs[] = {"x", "x-1", "x+1", Num(d)};
    const std::string ys[] = {"y", "y+1", "y-1", Num(d)};
    if (random_.Percent(60)) {
      return Cat({random_.Pick(kPixels), "(", random_.Pick(xs), ", ", random_.Pick(ys), ")"});
    }
    // Another image by its number: ones that name an image, ones that name none, and
    // numbers that truncate to one.
    const std::string images[] = {"0", "1", "2", "3", "-1", "0.5", "1.9", "-0.5", "x%4", Num(d)};
    const std::string image = random_.Pick(images);
    switch (random_.Below(3)) {
      case 0: return Cat({"width(", image, ")"});
      case 1: return Cat({"height (", image, ")"});
      default:
        return Cat({random_.Pick(kPixels), "(", random_.Pick(xs), ", ", random_.Pick(ys), ", ",
                    image, ")"});
    }
  }
  if (kind < 86) {
    switch (random_.Below(4)) {
      case 0: return "sq(" + Num(d) + ")";
      case 1: return Cat({"sum3(", Num(d), ", ", Num(d), ", ", Num(d), ")"});
      case 2: return random_.Percent(50) ? "konst()" : "konst(" + Num(d) + ")";
      default: return "twice(" + Num(d) + ")";
    }
  }
  if (kind < 90) return random_.Percent(60) ? "rand()" : "srand(" + Num(d) + ")";
  if (kind < 93) return "(" + Num(d) + "@)";
  if (kind < 96) {
    // Operators without parentheses, so that levels and left-to-right order decide.
    std::string chain = random_.Percent(20) ? "-" : "";
    const int count = random_.Between(3, 7);
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        chain += " ";
        chain += random_.Percent(75) ? random_.Pick(kArithmetic) : random_.Pick(kComparisons);
        chain += " ";
      }
      chain += random_.Percent(80) ? NumAtom() : Num(d - 1);
    }
    return "(" + chain + ")";
  }
  if (kind < 98) return Edge();
  return Stress();
}

std::string ExpressionGenerator::Edge() {
  // Each fails with its own message unless the atom is not a number.
  static constexpr const char* kEdges[][2] = {
      {"sqrt(-1-abs(", "))"},
      {"((-1-abs(", "))^0.5)"},
      {"((-huge)-huge-abs(", "))"},
      {"(huge+huge+abs(", "))"},
      {"(huge*10*(1+abs(", ")))"},
      {"(", "/0)"},
      {"(", "%0)"},
      {"(2^(64+abs(", ")))"},
      {"cosh(45+abs(", "))"},
      {"log(0*", ")"},
      {"acos(2+abs(", "))"},
      {"asin(-2-abs(", "))"},
      {"srand(10000+abs(", "))"},
      {"strlen(fcvt(", ", 21))"},
      {"(", "+strlen(getstr(\"\", 0, 0)))"},
  };
  // The wrappers push the argument over a limit whatever the atom's sign: with the atom (-2), the
  // first gives sqrt(-1-abs((-2))), the root of -3.
  const auto& edge = random_.Pick(kEdges);
  return Cat({edge[0], NumAtom(), edge[1]});
}

std::string ExpressionGenerator::NumOperator(int depth) {
  const int d = depth - 1;
  switch (random_.Below(8)) {
    case 0:
    case 1: return Cat({"(", Num(d), " ", random_.Pick(kArithmetic), " ", Num(d), ")"});
    case 2: return Cat({"(", Num(d), " ", random_.Pick(kComparisons), " ", Num(d), ")"});
    case 3: return Cat({"(", Num(d), random_.Percent(50) ? " && " : " || ", Num(d), ")"});
    case 4: return Cat({"(", Assignable(), " ", random_.Pick(kAssignments), " ", Num(d), ")"});
    case 5: {
      // The name is drawn once and shared by the four forms, so building the array uses up no
      // further draws.
      const std::string v = Assignable();
      const std::string forms[] = {"++" + v, "--" + v, v + "++", v + "--"};
      return "(" + random_.Pick(forms) + ")";
    }
    case 6: {
      const std::string operand = Num(d);
      // Num returns an atom, a call or something in parentheses, so a sign placed before it meets
      // no second sign: (-2) becomes -(-2), not --2. The compiler refuses a doubled sign such as -
      // -a.
      const std::string forms[] = {"-" + operand, "+" + operand, "!" + operand, operand + "!"};
      return "(" + random_.Pick(forms) + ")";
    }
    default: return "(!" + Str(d) + ")";
  }
}

std::string ExpressionGenerator::NumFunction(int depth) {
  const int d = depth - 1;
  switch (random_.Below(4)) {
    case 0:
    case 1: return Cat({random_.Pick(kNumFunctions1), "(", Num(d), ")"});
    case 2: return Cat({random_.Pick(kNumFunctions2), "(", Num(d), ", ", Num(d), ")"});
    default: {
      std::string call = random_.Percent(50) ? "max(" : "min(";
      // One to five arguments are used here; calls with none and with six are in kBrokenTexts.
      const int count = random_.Between(1, 5);
      for (int i = 0; i < count; ++i) call += (i > 0 ? ", " : "") + Num(d);
      return call + ")";
    }
  }
}

std::string ExpressionGenerator::Definition(int depth) {
  const int d = depth - 1;
  switch (random_.Below(3)) {
    // The kind of the second argument goes with the list the name comes from. Names may be taken,
    // malformed or repeated within one text, so a definition can fail when it runs.
    case 0: return Cat({"define(", random_.Pick(kNumNames), ", ", Num(d), ")"});
    case 1: return Cat({"define(", random_.Pick(kStrNames), ", ", Str(d), ")"});
    default:
      return Cat({"defunc(", random_.Pick(kMacroNames), ", ", random_.Pick(kMacroBodies), ")"});
  }
}

std::string ExpressionGenerator::Loop(int depth, bool stringBody) {
  // The outer loop counts with i and the inner one with j. A third level would reuse j and disturb
  // the loop around it, which is why Num and Str ask for a loop only below level 2.
  const std::string c = loopLevel_ == 0 ? "i" : "j";
  const std::string count = std::to_string(random_.Between(0, 12));
  // The level is raised just while the body is made, so loops inside it take the other counter and
  // loops written after this one start again from the old level.
  ++loopLevel_;
  const std::string body = stringBody ? Str(depth - 1) : Num(depth - 1);
  --loopLevel_;
  // The option counts in thousandths: a value of 5 makes about five loops in 1000 endless. The
  // body has been drawn by then, so the choice does not alter it.
  if (random_.Below(1000) < options_.endlessLoopPerMille) {
    return random_.Percent(50) ? "while(1, " + body + ")"
                               : "for(" + c + "=0, 1, " + c + "++, " + body + ")";
  }
  switch (random_.Below(5)) {
    case 0: return "for(" + c + "=0, " + c + "<" + count + ", " + c + "++, " + body + ")";
    case 1: return "for(" + c + "=" + count + ", " + c + ">0, " + c + "--, " + body + ")";
    // The step sits in the condition: with a count of 3 the counter is 1, 2 and 3 in the body, and
    // reaching 4 ends the loop.
    case 2: return "let(" + c + "=0, while((" + c + "+=1)<=" + count + ", " + body + "))";
    // The body is left empty on purpose; the one drawn above is dropped, but its draws still
    // count.
    case 3: return "for(" + c + "=0, " + c + "<" + count + ", " + c + "+=1, )";
    default: return "for(" + c + "=0, " + c + "<" + count + ", " + c + "++, " + body + ")";
  }
}

std::string ExpressionGenerator::Stress() {
  // Inside a loop only a comparison: the others loop themselves, or read the clock, which
  // a long loop would read across a second.
  if (loopLevel_ > 0) return Cat({"(", random_.Pick(kStrVars), " < ", random_.Pick(kTexts), ")"});
  switch (random_.Below(8)) {
    case 0: {
      static constexpr const char* kDates[] = {"getdate()", "gettime()", "getwday()"};
      // Only lengths: the clock moves between the two runs.
      return std::string("strlen(") + random_.Pick(kDates) + ")";
    }
    case 1: return Cat({"(", random_.Pick(kStrVars), " < ", random_.Pick(kTexts), ")"});
    // The name is put together from the counter, so 70 turns ask for 70 different variables. The
    // next two cases do the same with text variables and macros to fill their tables.
    case 2: return "for(i=0, i<70, i++, define(\"v\"+fcvt(i,0), i))";
    case 3: return "for(i=0, i<50, i++, define(\"w\"+fcvt(i,0), \"t\"))";
    case 4: return "for(i=0, i<50, i++, defunc(\"m\"+fcvt(i,0), [1]))";
    case 5: return "for(i=0, i<22, i++, push(i))";
    // Stress stands where a number is wanted, so strlen turns the pushed text into one.
    case 6: return "for(i=0, i<12, i++, strlen(push(\"s\")))";
    default:
      return random_.Percent(50) ? "for(i=0, i<22, i++, fpop())"
                                 : "for(i=0, i<12, i++, strlen(spop()))";
  }
}

std::string ExpressionGenerator::Str(int depth) {
  // This mirrors Num: the same depth test and chance of an early atom end the recursion between
  // the two.
  if (depth <= 0 || random_.Percent(25)) return StrAtom();
  const int d = depth - 1;
  const int kind = random_.Below(100);
  if (kind < 22) {
    static constexpr const char* kJoins[] = {"+", "-", "add", "sub"};
    return Cat({"(", Str(d), " ", random_.Pick(kJoins), " ", Str(d), ")"});
  }
  if (kind < 36) {
    // The variable is drawn before the form, so the three forms below share one draw for it.
    const std::string v = random_.Pick(kStrVars);
    switch (random_.Below(3)) {
      case 0: return Cat({"(", v, " ", random_.Pick(kStrAssignments), " ", Str(d), ")"});
      case 1: return "strcpy(" + v + ", " + Str(d) + ")";
      default: return "strcat(" + v + ", " + Str(d) + ")";
    }
  }
  if (kind < 44) return Cat({random_.Pick(kStrFunctions1), "(", Str(d), ")"});
  if (kind < 52) {
    if (random_.Percent(40)) return "fcvt(" + Num(d) + ")";
    // The counts include a negative one, and 21, with which Edge makes fcvt fail. The last entry
    // is drawn before the number to be converted.
    const std::string digits[] = {"0", "1", "2", "5", "20", "21", "-1", Num(d)};
    return Cat({"fcvt(", Num(d), ", ", random_.Pick(digits), ")"});
  }
  if (kind < 61) {
    const std::string places[] = {"0", "1", "2", "3", "5", "-1", "200", Num(d)};
    // Both numbers come from one array, so if its drawn last entry is picked twice, the same
    // expression stands in both places.
    return Cat({"getstr(", Str(d), ", ", random_.Pick(places), ", ", random_.Pick(places), ")"});
  }
  if (kind < 68) {
    switch (random_.Below(3)) {
      case 0: return "spop()";
      case 1: return "push(" + Str(d) + ")";
      default: return std::string("pop(") + random_.Pick(kStrVars) + ")";
    }
  }
  if (kind < 77) return Cat({"if(", Condition(d), ", ", Str(d), ", ", Str(d), ")"});
  if (kind < 83) return Cat({"let(", Any(d), ", ", Str(d), ")"});
  // At the second loop level, kinds 83 to 87 fall through to twice, which then takes 10 percent
  // instead of 5.
  if (kind < 88 && loopLevel_ < 2) return Loop(depth, true);
  if (kind < 93) return "twice(" + Str(d) + ")";
  return "(" + Str(d) + "@)";
}

// Applies one to three random changes, each to the result of the one before. The outcome may still
// compile: 12 with a byte erased is 2. A change can also undo the promise that loops end, since
// erasing the + in i+=1 leaves i=1, and with i<5 that runs forever. Callers must therefore expect
// endless runs even with endlessLoopPerMille at 0.
std::string ExpressionGenerator::Break(std::string text) {
  const int changes = random_.Between(1, 3);
  for (int i = 0; i < changes; ++i) {
    // Positions run from 0 to the size itself, so x+1 allows 0 to 3. At 3 an insertion appends,
    // while erasing and swapping do nothing. They count bytes, so a change can split a Japanese
    // character.
    const int at = text.empty() ? 0 : random_.Below(static_cast<int>(text.size()) + 1);
    switch (random_.Below(6)) {
      case 0:
        if (at < static_cast<int>(text.size())) text.erase(at, 1);
        break;
      case 1: text.insert(at, random_.Pick(kInserted)); break;
      // Doubles a piece of one to five bytes in place. substr returns a copy and stops at the end
      // of the text, so a position near or at the end is fine.
      case 2: text.insert(at, text.substr(at, random_.Between(1, 5))); break;
      case 3: text.resize(at); break;
      case 4:
        if (at + 1 < static_cast<int>(text.size())) std::swap(text[at], text[at + 1]);
        break;
      default:
        // A faulty text is either added as a further segment or replaces everything so far;
        // changes that follow then work on it too.
        text = random_.Percent(50) ? text + ", " + random_.Pick(kBrokenTexts)
                                   : random_.Pick(kBrokenTexts);
        break;
    }
  }
  return text;
}

}  // namespace pixmuta::vm::test
