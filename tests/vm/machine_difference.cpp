/*
 * Walks two machines or two run results in step and gathers their differences as lines of text.
 * Each comparison names its place with a Field and goes to a Differences object, which stays
 * silent on equal values and limits how much it reports. The collected text is the answer, so it
 * is empty when nothing differed.
 */
#include "machine_difference.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace pixmuta::vm::test {

namespace {

constexpr int kMaxReported = 8;

// Stops at size even when no terminator is found, so a completely filled buffer is not read past
// its end.
std::size_t BoundedLength(const char* text, int size) {
  std::size_t length = 0;
  while (static_cast<int>(length) < size && text[length] != '\0') ++length;
  return length;
}

// The name of a field, put into words only when it differs.
struct Field {
  const char* name;
  int index = -1;  // -1: not an array
  const char* member = "";

  std::string Text() const {
    if (index < 0) return name;
    return std::string(name) + "[" + std::to_string(index) + "]" + member;
  }
};

// Collects the first few differences, each on a line of its own.
class Differences {
 public:
  // Compares bit patterns because == would call a NaN different from itself and 0 equal to -0. The
  // hexadecimal form in the message tells such values apart when their decimal forms look alike.
  void Number(const Field& what, double expected, double actual) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    // memcpy is the defined way to read a double's bits; reading them through an integer pointer
    // would break the aliasing rules.
    std::memcpy(&a, &expected, sizeof a);
    std::memcpy(&b, &actual, sizeof b);
    if (a == b) return;
    char line[160];
    std::snprintf(line, sizeof line, "%s: %.17g (%016llx) against %.17g (%016llx)",
                  what.Text().c_str(), expected, static_cast<unsigned long long>(a), actual,
                  static_cast<unsigned long long>(b));
    Add(line);
  }

  void Integer(const Field& what, long long expected, long long actual) {
    if (expected == actual) return;
    Add(what.Text() + ": " + std::to_string(expected) + " against " + std::to_string(actual));
  }

  // A text field of size bytes: the texts, or where the bytes after the terminator differ.
  void Text(const Field& what, const char* expected, const char* actual, int size) {
    // Covers the whole buffer, including what an earlier, longer text left behind the terminator.
    if (std::memcmp(expected, actual, size) == 0) return;
    const std::string a(expected, BoundedLength(expected, size));
    const std::string b(actual, BoundedLength(actual, size));
    if (a != b) {
      Add(what.Text() + ": \"" + a + "\" against \"" + b + "\"");
      return;
    }
    // The loop needs no bound: memcmp has already found a differing byte within size. The index
    // counts from the start of the field, so "abc" followed by differing bytes right after its
    // terminator gives 4.
    int at = 0;
    while (expected[at] == actual[at]) ++at;
    Add(what.Text() + ": the same text \"" + a + "\", but byte " + std::to_string(at) +
        " after it differs");
  }

  std::string text;

 private:
  void Add(const std::string& line) {
    // Eight lines are kept. The ninth difference raises the count to 9 and adds the dots once;
    // later ones are counted but add nothing.
    if (count_++ < kMaxReported) text += line + "\n";
    if (count_ == kMaxReported + 1) text += "...\n";
  }
  int count_ = 0;
};

}  // namespace

std::string MachineDifference(const Machine& expected, const Machine& actual) {
  Differences d;
  for (int i = 0; i < kNumVarCount; ++i) {
    d.Text(Field{"numVars", i, ".name"}, expected.numVars[i].name, actual.numVars[i].name,
           kNameSize);
    d.Number(Field{"numVars", i, ".value"}, expected.numVars[i].value, actual.numVars[i].value);
  }
  for (int i = 0; i < kStrVarCount; ++i) {
    d.Text(Field{"strVars", i, ".name"}, expected.strVars[i].name, actual.strVars[i].name,
           kNameSize);
    d.Text(Field{"strVars", i, ".value"}, expected.strVars[i].value, actual.strVars[i].value,
           kTextSize);
  }
  for (int i = 0; i < kMacroCount; ++i) {
    d.Text(Field{"macros", i, ".name"}, expected.macros[i].name, actual.macros[i].name, kNameSize);
    d.Text(Field{"macros", i, ".body"}, expected.macros[i].body, actual.macros[i].body, kTextSize);
    d.Integer(Field{"macros", i, ".argCount"}, expected.macros[i].argCount,
              actual.macros[i].argCount);
  }
  for (int i = 0; i < kNumSlotCount; ++i) d.Number(Field{"wf", i}, expected.wf[i], actual.wf[i]);
  for (int i = 0; i < kStrSlotCount; ++i) {
    d.Text(Field{"ws", i}, expected.ws[i], actual.ws[i], kTextSize);
  }
  d.Integer(Field{"numStackCount"}, expected.numStackCount, actual.numStackCount);
  // Runs over the full stack and not just up to the count, so values left behind by pops must
  // agree as well.
  for (int i = 0; i < kNumStackSize; ++i) {
    d.Number(Field{"numStack", i}, expected.numStack[i], actual.numStack[i]);
  }
  d.Integer(Field{"strStackCount"}, expected.strStackCount, actual.strStackCount);
  for (int i = 0; i < kStrStackSize; ++i) {
    d.Text(Field{"strStack", i}, expected.strStack[i], actual.strStack[i], kTextSize);
  }
  d.Integer(Field{"randState"}, expected.randState, actual.randState);
  return d.text;
}

// Number and text are both compared whatever the type says, so the member a result does not use
// has to match too.
std::string ResultDifference(const RunResult& expected, const RunResult& actual) {
  Differences d;
  d.Integer(Field{"result.type"}, expected.type, actual.type);
  d.Number(Field{"result.number"}, expected.number, actual.number);
  d.Text(Field{"result.text"}, expected.text, actual.text, kTextSize);
  return d.text;
}

}  // namespace pixmuta::vm::test
