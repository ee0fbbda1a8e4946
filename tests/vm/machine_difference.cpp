#include "machine_difference.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace pixmuta::vm::test {

namespace {

constexpr int kMaxReported = 8;

std::size_t BoundedLength(const char* text, int size) {
  std::size_t length = 0;
  while (static_cast<int>(length) < size && text[length] != '\0') ++length;
  return length;
}

// Collects the first few differences, each on a line of its own.
class Differences {
 public:
  void Number(const std::string& what, double expected, double actual) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &expected, sizeof a);
    std::memcpy(&b, &actual, sizeof b);
    if (a == b) return;
    char line[160];
    std::snprintf(line, sizeof line, "%s: %.17g (%016llx) against %.17g (%016llx)", what.c_str(),
                  expected, static_cast<unsigned long long>(a), actual,
                  static_cast<unsigned long long>(b));
    Add(line);
  }

  void Integer(const std::string& what, long long expected, long long actual) {
    if (expected == actual) return;
    Add(what + ": " + std::to_string(expected) + " against " + std::to_string(actual));
  }

  // A text field of size bytes: the texts, or where the bytes after the terminator differ.
  void Text(const std::string& what, const char* expected, const char* actual, int size) {
    if (std::memcmp(expected, actual, size) == 0) return;
    const std::string a(expected, BoundedLength(expected, size));
    const std::string b(actual, BoundedLength(actual, size));
    if (a != b) {
      Add(what + ": \"" + a + "\" against \"" + b + "\"");
      return;
    }
    int at = 0;
    while (expected[at] == actual[at]) ++at;
    Add(what + ": the same text \"" + a + "\", but byte " + std::to_string(at) +
        " after it differs");
  }

  std::string text;

 private:
  void Add(const std::string& line) {
    if (count_++ < kMaxReported) text += line + "\n";
    if (count_ == kMaxReported + 1) text += "...\n";
  }
  int count_ = 0;
};

std::string Indexed(const char* name, int index, const char* field = "") {
  return std::string(name) + "[" + std::to_string(index) + "]" + field;
}

}  // namespace

std::string MachineDifference(const Machine& expected, const Machine& actual) {
  Differences d;
  for (int i = 0; i < kNumVarCount; ++i) {
    d.Text(Indexed("numVars", i, ".name"), expected.numVars[i].name, actual.numVars[i].name,
           kNameSize);
    d.Number(Indexed("numVars", i, ".value"), expected.numVars[i].value, actual.numVars[i].value);
  }
  for (int i = 0; i < kStrVarCount; ++i) {
    d.Text(Indexed("strVars", i, ".name"), expected.strVars[i].name, actual.strVars[i].name,
           kNameSize);
    d.Text(Indexed("strVars", i, ".value"), expected.strVars[i].value, actual.strVars[i].value,
           kTextSize);
  }
  for (int i = 0; i < kMacroCount; ++i) {
    d.Text(Indexed("macros", i, ".name"), expected.macros[i].name, actual.macros[i].name,
           kNameSize);
    d.Text(Indexed("macros", i, ".body"), expected.macros[i].body, actual.macros[i].body,
           kTextSize);
    d.Integer(Indexed("macros", i, ".argCount"), expected.macros[i].argCount,
              actual.macros[i].argCount);
  }
  for (int i = 0; i < kNumSlotCount; ++i) d.Number(Indexed("wf", i), expected.wf[i], actual.wf[i]);
  for (int i = 0; i < kStrSlotCount; ++i) {
    d.Text(Indexed("ws", i), expected.ws[i], actual.ws[i], kTextSize);
  }
  d.Integer("numStackCount", expected.numStackCount, actual.numStackCount);
  for (int i = 0; i < kNumStackSize; ++i) {
    d.Number(Indexed("numStack", i), expected.numStack[i], actual.numStack[i]);
  }
  d.Integer("strStackCount", expected.strStackCount, actual.strStackCount);
  for (int i = 0; i < kStrStackSize; ++i) {
    d.Text(Indexed("strStack", i), expected.strStack[i], actual.strStack[i], kTextSize);
  }
  d.Integer("randState", expected.randState, actual.randState);
  return d.text;
}

std::string ResultDifference(const RunResult& expected, const RunResult& actual) {
  Differences d;
  d.Integer("result.type", expected.type, actual.type);
  d.Number("result.number", expected.number, actual.number);
  d.Text("result.text", expected.text, actual.text, kTextSize);
  return d.text;
}

}  // namespace pixmuta::vm::test
