#include "lang/op_table.h"

#include <cstring>

#include "vm/error_text.h"

namespace pixmuta::lang {

// Row numbers are what operator and function tokens carry: keep the order.
const OpRow kOpTable[kOpRowCount + 2] = {
    {"", "", 0, 0, 'f', 0, 0},  // row 0: never matched
    {"+", "ff", 0, 0, 'f', 4, 100},
    {"+", "Nf", 0, 0, 'f', 1, 101},
    {"+", "ss", 0, 0, 's', 4, 102},
    {"++", "ff", 0, 0, 'f', 4, 100},
    {"++", "FN", 0, 0, 'f', 1, 110},
    {"++", "NF", 0, 0, 'f', 1, 111},
    {"+=", "Ff", 0, 0, 'f', 9, 120},
    {"+=", "Ss", 0, 0, 's', 9, 121},
    {"-", "ff", 0, 0, 'f', 4, 200},
    {"-", "Nf", 0, 0, 'f', 1, 201},
    {"-", "ss", 0, 0, 's', 4, 202},
    {"--", "ff", 0, 0, 'f', 4, 100},  // a--b is a-(-b)
    {"--", "FN", 0, 0, 'f', 1, 210},
    {"--", "NF", 0, 0, 'f', 1, 211},
    {"-=", "Ff", 0, 0, 'f', 9, 220},
    {"-=", "Ss", 0, 0, 's', 9, 221},
    {"*", "ff", 0, 0, 'f', 3, 300},
    {"*=", "Ff", 0, 0, 'f', 9, 310},
    {"/", "ff", 0, 0, 'f', 3, 400},
    {"/=", "Ff", 0, 0, 'f', 9, 410},
    {"%", "ff", 0, 0, 'f', 3, 500},
    {"%=", "Ff", 0, 0, 'f', 9, 510},
    {"^", "ff", 0, 0, 'f', 2, 600},
    {"^=", "Ff", 0, 0, 'f', 9, 610},
    {">", "ff", 0, 0, 'f', 5, 700},
    {">", "ss", 0, 0, 'f', 5, 701},
    {">=", "ff", 0, 0, 'f', 5, 710},
    {">=", "ss", 0, 0, 'f', 5, 711},
    {"<", "ff", 0, 0, 'f', 5, 800},
    {"<", "ss", 0, 0, 'f', 5, 801},
    {"<=", "ff", 0, 0, 'f', 5, 810},
    {"<=", "ss", 0, 0, 'f', 5, 811},
    {"=", "Ff", 0, 0, 'f', 9, 900},
    {"=", "Ss", 0, 0, 's', 9, 901},
    {"==", "ff", 0, 0, 'f', 6, 910},
    {"==", "ss", 0, 0, 'f', 6, 911},
    {"!", "fN", 0, 0, 'f', 1, 1000},
    {"!", "Nf", 0, 0, 'f', 1, 1001},
    {"!", "Ns", 0, 0, 'f', 1, 1002},
    {"!=", "ff", 0, 0, 'f', 6, 1010},
    {"!=", "ss", 0, 0, 'f', 6, 1011},
    {"&&", "ff", 0, 0, 'f', 7, 1100},
    {"||", "ff", 0, 0, 'f', 8, 1200},
    {"@", "fN", 0, 0, 'f', 1, 1300},
    {"@", "sN", 0, 0, 's', 1, 1310},
    {"@", "NN", 0, 0, 'f', 1, 1320},
    {"add", "ff", 0, 0, 'f', 4, 100},
    {"add", "ss", 0, 0, 's', 4, 102},
    {"sub", "ff", 0, 0, 'f', 4, 200},
    {"sub", "ss", 0, 0, 's', 4, 202},
    {"mul", "ff", 0, 0, 'f', 3, 300},
    {"div", "ff", 0, 0, 'f', 3, 400},
    {"equal", "ff", 0, 0, 'f', 6, 910},
    {"equal", "ss", 0, 0, 'f', 6, 911},
    {"notequal", "ff", 0, 0, 'f', 6, 1010},
    {"notequal", "ss", 0, 0, 'f', 6, 1011},
    {"abs", "f", 0, 0, 'f', 0, 10000},
    {"acos", "f", 0, 0, 'f', 0, 10001},
    {"and", "ff", 0, 0, 'f', 0, 10005},
    {"asin", "f", 0, 0, 'f', 0, 10002},
    {"atan", "f", 0, 0, 'f', 0, 10003},
    {"atof", "s", 0, 0, 'f', 0, 10004},
    {"ceil", "f", 0, 0, 'f', 0, 12000},
    {"cos", "f", 0, 0, 'f', 0, 12001},
    {"cosh", "f", 0, 0, 'f', 0, 12002},
    {"define", "sf", 0, 0, 'f', 0, 13003},
    {"define", "ss", 0, 0, 'f', 0, 13004},
    {"defunc", "ss", 0, 0, 'f', 0, 13005},
    {"exp", "f", 0, 0, 'f', 0, 14001},
    {"fcvt", "f", 0, 0, 's', 0, 15001},
    {"fcvt", "ff", 0, 0, 's', 0, 15002},
    {"floor", "f", 0, 0, 'f', 0, 15003},
    {"fpop", "", 0, 0, 'f', 0, 15004},
    {"getdate", "", 0, 0, 's', 0, 16001},
    {"getstr", "sff", 0, 0, 's', 0, 16002},
    {"gettime", "", 0, 0, 's', 0, 16003},
    {"getwday", "", 0, 0, 's', 0, 16004},
    {"hypot", "ff", 0, 0, 'f', 0, 17000},
    {"log", "f", 0, 0, 'f', 0, 21000},
    {"log2", "f", 0, 0, 'f', 0, 21001},
    {"log10", "f", 0, 0, 'f', 0, 21002},
    {"max", "f+", 1, 5, 'f', 0, 22001},
    {"min", "f+", 1, 5, 'f', 0, 22002},
    {"mod", "ff", 0, 0, 'f', 0, 22003},
    {"modf", "f", 0, 0, 'f', 0, 22004},
    {"or", "ff", 0, 0, 'f', 0, 24001},
    {"pow", "ff", 0, 0, 'f', 0, 25001},
    {"pop", "F", 0, 0, 'f', 0, 25002},
    {"pop", "S", 0, 0, 's', 0, 25003},
    {"push", "f", 0, 0, 'f', 0, 25004},
    {"push", "s", 0, 0, 's', 0, 25005},
    {"rand", "", 0, 0, 'f', 0, 27000},
    {"sin", "f", 0, 0, 'f', 0, 28001},
    {"sinh", "f", 0, 0, 'f', 0, 28002},
    {"spop", "", 0, 0, 's', 0, 28020},
    {"sqrt", "f", 0, 0, 'f', 0, 28003},
    {"srand", "f", 0, 0, 'f', 0, 28004},
    {"strcat", "Ss", 0, 0, 's', 0, 121},
    {"strcmp", "ss", 0, 0, 'f', 0, 28006},
    {"strcpy", "Ss", 0, 0, 's', 0, 901},
    {"strlen", "s", 0, 0, 'f', 0, 28009},
    {"strlwr", "s", 0, 0, 's', 0, 28010},
    {"strrev", "s", 0, 0, 's', 0, 28012},
    {"strstr", "ss", 0, 0, 'f', 0, 28013},
    {"strupr", "s", 0, 0, 's', 0, 28015},
    {"tan", "f", 0, 0, 'f', 0, 29001},
    {"tanh", "f", 0, 0, 'f', 0, 29002},
    {"xor", "ff", 0, 0, 'f', 0, 29901},
    {"R", "ff", 0, 0, 'f', 0, 30001},
    {"G", "ff", 0, 0, 'f', 0, 30002},
    {"B", "ff", 0, 0, 'f', 0, 30003},
    {"", "", 0, 0, 0, 0, 0},  // terminator
};

const KeywordRow kKeywordTable[5] = {
    {"for", kForCode},
    {"let", kLetCode},
    {"if", kIfCode},
    {"while", kWhileCode},
    {"", 0},
};

int FindOperator(const char* text, char* errorText) {
  for (int row = 1; kOpTable[row].code != 0; ++row) {
    if (std::strcmp(kOpTable[row].name, text) == 0) return row;
  }
  vm::SetError(errorText, "オペレータ %s は存在しません", text);
  return 0;
}

int FindKeyword(const char* text, char* errorText) {
  for (int row = 0; kKeywordTable[row].code != 0; ++row) {
    if (std::strcmp(kKeywordTable[row].name, text) == 0) return kKeywordTable[row].code;
  }
  vm::SetError(errorText, "関数 %s は存在しません", text);
  return 0;
}

const OpRow* FindRowByCode(std::uint16_t code) {
  if (code == 0) return nullptr;
  for (int row = 1; kOpTable[row].code != 0; ++row) {
    if (kOpTable[row].code == code) return &kOpTable[row];
  }
  return nullptr;
}

namespace {

constexpr int kMaxPattern = 5;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Fills out[0..5) with the letters, padded with N; false when there are more than 5.
bool PadLetters(const char* letters, int count, char (&out)[kMaxPattern + 1]) {
  if (count > kMaxPattern) return false;
  for (int i = 0; i < kMaxPattern; ++i) out[i] = i < count ? letters[i] : 'N';
  out[kMaxPattern] = '\0';
  return true;
}

// Expands + (and *) of the pattern against the number of actual letters.
int ExpandPattern(const char* pattern, const char* actual, int actualCount,
                  char (&out)[kMaxPattern + 1]) {
  int length = 0;
  while (length < kMaxPattern && pattern[length] != '\0') {
    out[length] = pattern[length];
    ++length;
  }
  for (int p = 0; p < length; ++p) {
    const bool repeat = out[p] == '+' && p > 0;
    const bool copyActual = out[p] == '*' || (out[p] == '+' && p == 0);
    if (!repeat && !copyActual) continue;
    if (actualCount <= p) return p;
    for (int q = p; q < actualCount; ++q) out[q] = repeat ? out[p - 1] : actual[q];
    return actualCount;
  }
  return length;
}

}  // namespace

bool MatchArgTypes(const char* pattern, const char* actual) {
  const int actualCount = static_cast<int>(std::strlen(actual));
  char want[kMaxPattern + 1];
  char have[kMaxPattern + 1];
  if (!PadLetters(actual, actualCount, have)) return false;
  char expanded[kMaxPattern + 1];
  const int length = ExpandPattern(pattern, actual, actualCount, expanded);
  PadLetters(expanded, length, want);
  for (int i = 0; i < kMaxPattern; ++i) {
    if (IsLower(want[i]) && IsUpper(have[i])) want[i] = static_cast<char>(want[i] - 'a' + 'A');
  }
  return std::strcmp(want, have) == 0;
}

std::uint16_t SelectOverload(const char* name, const char* letters, int level) {
  const int count = static_cast<int>(std::strlen(letters));
  for (int row = 1; kOpTable[row].code != 0; ++row) {
    const OpRow& r = kOpTable[row];
    if (r.priority != level || std::strcmp(r.name, name) != 0) continue;
    if (r.minArgs > 0 && count < r.minArgs) continue;
    if (r.maxArgs > 0 && count > r.maxArgs) continue;
    if (MatchArgTypes(r.argTypes, letters)) return r.code;
  }
  return 0;
}

char ResultTypeOf(std::uint16_t code, char* errorText) {
  const OpRow* row = FindRowByCode(code);
  if (row == nullptr) {
    vm::SetError(errorText, "命令が見つかりません");
    return 0;
  }
  return row->resultType;
}

}  // namespace pixmuta::lang
