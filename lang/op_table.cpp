#include "lang/op_table.h"

#include <cstring>

#include "vm/error_text.h"
#include "vm/instruction_table.h"
#include "vm/op_codes.h"

namespace pixmuta::lang {

// Row numbers are what operator and function tokens carry: keep the order.
const OpRow kOpTable[kOpRowCount + 3 + kCallOnlyRowCount] = {
    {"", "", 0, 0, 'f', 0, 0},  // row 0: never matched
    {"+", "ff", 0, 0, 'f', 4, vm::kAddCode},
    {"+", "Nf", 0, 0, 'f', 1, vm::kUnaryPlusCode},
    {"+", "ss", 0, 0, 's', 4, vm::kStrAddCode},
    {"++", "ff", 0, 0, 'f', 4, vm::kAddCode},
    {"++", "FN", 0, 0, 'f', 1, vm::kPostIncCode},
    {"++", "NF", 0, 0, 'f', 1, vm::kPreIncCode},
    {"+=", "Ff", 0, 0, 'f', 9, vm::kAddAssignCode},
    {"+=", "Ss", 0, 0, 's', 9, vm::kStrAddAssignCode},
    {"-", "ff", 0, 0, 'f', 4, vm::kSubCode},
    {"-", "Nf", 0, 0, 'f', 1, vm::kNegateCode},
    {"-", "ss", 0, 0, 's', 4, vm::kStrSubCode},
    {"--", "ff", 0, 0, 'f', 4, vm::kAddCode},  // a--b is a-(-b)
    {"--", "FN", 0, 0, 'f', 1, vm::kPostDecCode},
    {"--", "NF", 0, 0, 'f', 1, vm::kPreDecCode},
    {"-=", "Ff", 0, 0, 'f', 9, vm::kSubAssignCode},
    {"-=", "Ss", 0, 0, 's', 9, vm::kStrSubAssignCode},
    {"*", "ff", 0, 0, 'f', 3, vm::kMulCode},
    {"*=", "Ff", 0, 0, 'f', 9, vm::kMulAssignCode},
    {"/", "ff", 0, 0, 'f', 3, vm::kDivCode},
    {"/=", "Ff", 0, 0, 'f', 9, vm::kDivAssignCode},
    {"%", "ff", 0, 0, 'f', 3, vm::kModCode},
    {"%=", "Ff", 0, 0, 'f', 9, vm::kModAssignCode},
    {"^", "ff", 0, 0, 'f', 2, vm::kPowCode},
    {"^=", "Ff", 0, 0, 'f', 9, vm::kPowAssignCode},
    {">", "ff", 0, 0, 'f', 5, vm::kGreaterCode},
    {">", "ss", 0, 0, 'f', 5, vm::kStrGreaterCode},
    {">=", "ff", 0, 0, 'f', 5, vm::kGreaterEqualCode},
    {">=", "ss", 0, 0, 'f', 5, vm::kStrGreaterEqualCode},
    {"<", "ff", 0, 0, 'f', 5, vm::kLessCode},
    {"<", "ss", 0, 0, 'f', 5, vm::kStrLessCode},
    {"<=", "ff", 0, 0, 'f', 5, vm::kLessEqualCode},
    {"<=", "ss", 0, 0, 'f', 5, vm::kStrLessEqualCode},
    {"=", "Ff", 0, 0, 'f', 9, vm::kAssignCode},
    {"=", "Ss", 0, 0, 's', 9, vm::kStrAssignCode},
    {"==", "ff", 0, 0, 'f', 6, vm::kEqualCode},
    {"==", "ss", 0, 0, 'f', 6, vm::kStrEqualCode},
    {"!", "fN", 0, 0, 'f', 1, vm::kFactorialCode},
    {"!", "Nf", 0, 0, 'f', 1, vm::kNotCode},
    {"!", "Ns", 0, 0, 'f', 1, vm::kStrNotCode},
    {"!=", "ff", 0, 0, 'f', 6, vm::kNotEqualCode},
    {"!=", "ss", 0, 0, 'f', 6, vm::kStrNotEqualCode},
    {"&&", "ff", 0, 0, 'f', 7, vm::kAndAlsoCode},
    {"||", "ff", 0, 0, 'f', 8, vm::kOrElseCode},
    {"@", "fN", 0, 0, 'f', 1, vm::kCopyNumCode},
    {"@", "sN", 0, 0, 's', 1, vm::kCopyStrCode},
    {"@", "NN", 0, 0, 'f', 1, vm::kCopyNothingCode},
    {"add", "ff", 0, 0, 'f', 4, vm::kAddCode},
    {"add", "ss", 0, 0, 's', 4, vm::kStrAddCode},
    {"sub", "ff", 0, 0, 'f', 4, vm::kSubCode},
    {"sub", "ss", 0, 0, 's', 4, vm::kStrSubCode},
    {"mul", "ff", 0, 0, 'f', 3, vm::kMulCode},
    {"div", "ff", 0, 0, 'f', 3, vm::kDivCode},
    {"equal", "ff", 0, 0, 'f', 6, vm::kEqualCode},
    {"equal", "ss", 0, 0, 'f', 6, vm::kStrEqualCode},
    {"notequal", "ff", 0, 0, 'f', 6, vm::kNotEqualCode},
    {"notequal", "ss", 0, 0, 'f', 6, vm::kStrNotEqualCode},
    {"abs", "f", 0, 0, 'f', 0, vm::kAbsCode},
    {"acos", "f", 0, 0, 'f', 0, vm::kAcosCode},
    {"and", "ff", 0, 0, 'f', 0, vm::kBitAndCode},
    {"asin", "f", 0, 0, 'f', 0, vm::kAsinCode},
    {"atan", "f", 0, 0, 'f', 0, vm::kAtanCode},
    {"atof", "s", 0, 0, 'f', 0, vm::kAtofCode},
    {"ceil", "f", 0, 0, 'f', 0, vm::kCeilCode},
    {"cos", "f", 0, 0, 'f', 0, vm::kCosCode},
    {"cosh", "f", 0, 0, 'f', 0, vm::kCoshCode},
    {"define", "sf", 0, 0, 'f', 0, vm::kDefineNumCode},
    {"define", "ss", 0, 0, 'f', 0, vm::kDefineStrCode},
    {"defunc", "ss", 0, 0, 'f', 0, vm::kDefuncCode},
    {"exp", "f", 0, 0, 'f', 0, vm::kExpCode},
    {"fcvt", "f", 0, 0, 's', 0, vm::kFcvtCode},
    {"fcvt", "ff", 0, 0, 's', 0, vm::kFcvtDigitsCode},
    {"floor", "f", 0, 0, 'f', 0, vm::kFloorCode},
    {"fpop", "", 0, 0, 'f', 0, vm::kFpopCode},
    {"getdate", "", 0, 0, 's', 0, vm::kGetdateCode},
    {"getstr", "sff", 0, 0, 's', 0, vm::kGetstrCode},
    {"gettime", "", 0, 0, 's', 0, vm::kGettimeCode},
    {"getwday", "", 0, 0, 's', 0, vm::kGetwdayCode},
    {"hypot", "ff", 0, 0, 'f', 0, vm::kHypotCode},
    {"log", "f", 0, 0, 'f', 0, vm::kLogCode},
    {"log2", "f", 0, 0, 'f', 0, vm::kLog2Code},
    {"log10", "f", 0, 0, 'f', 0, vm::kLog10Code},
    {"max", "f+", 1, 5, 'f', 0, vm::kMaxCode},
    {"min", "f+", 1, 5, 'f', 0, vm::kMinCode},
    {"mod", "ff", 0, 0, 'f', 0, vm::kModFunctionCode},
    {"modf", "f", 0, 0, 'f', 0, vm::kModfCode},
    {"or", "ff", 0, 0, 'f', 0, vm::kBitOrCode},
    {"pow", "ff", 0, 0, 'f', 0, vm::kPowFunctionCode},
    {"pop", "F", 0, 0, 'f', 0, vm::kPopNumVarCode},
    {"pop", "S", 0, 0, 's', 0, vm::kPopStrVarCode},
    {"push", "f", 0, 0, 'f', 0, vm::kPushNumCode},
    {"push", "s", 0, 0, 's', 0, vm::kPushStrCode},
    {"rand", "", 0, 0, 'f', 0, vm::kRandCode},
    {"sin", "f", 0, 0, 'f', 0, vm::kSinCode},
    {"sinh", "f", 0, 0, 'f', 0, vm::kSinhCode},
    {"spop", "", 0, 0, 's', 0, vm::kSpopCode},
    {"sqrt", "f", 0, 0, 'f', 0, vm::kSqrtCode},
    {"srand", "f", 0, 0, 'f', 0, vm::kSrandCode},
    {"strcat", "Ss", 0, 0, 's', 0, vm::kStrAddAssignCode},
    {"strcmp", "ss", 0, 0, 'f', 0, vm::kStrcmpCode},
    {"strcpy", "Ss", 0, 0, 's', 0, vm::kStrAssignCode},
    {"strlen", "s", 0, 0, 'f', 0, vm::kStrlenCode},
    {"strlwr", "s", 0, 0, 's', 0, vm::kStrlwrCode},
    {"strrev", "s", 0, 0, 's', 0, vm::kStrrevCode},
    {"strstr", "ss", 0, 0, 'f', 0, vm::kStrstrCode},
    {"strupr", "s", 0, 0, 's', 0, vm::kStruprCode},
    {"tan", "f", 0, 0, 'f', 0, vm::kTanCode},
    {"tanh", "f", 0, 0, 'f', 0, vm::kTanhCode},
    {"xor", "ff", 0, 0, 'f', 0, vm::kBitXorCode},
    // (x, y) of the image being filtered, or (x, y, n) of image n
    {"R", "f+", 2, 3, 'f', 0, vm::kRedPixelCode},
    {"G", "f+", 2, 3, 'f', 0, vm::kGreenPixelCode},
    {"B", "f+", 2, 3, 'f', 0, vm::kBluePixelCode},
    {"", "", 0, 0, 0, 0, 0},  // terminator
    // Call-only rows, past the terminator: names of numeric variables that stand for a
    // function only where a parenthesis follows them.
    {"width", "f", 0, 0, 'f', 0, vm::kImageWidthCode},
    {"height", "f", 0, 0, 'f', 0, vm::kImageHeightCode},
    {"", "", 0, 0, 0, 0, 0},  // terminator
};

const KeywordRow kKeywordTable[5] = {
    {"for", kForKeyword},
    {"let", kLetKeyword},
    {"if", kIfKeyword},
    {"while", kWhileKeyword},
    {"", 0},
};

// The result is a row number, not an operation code. "-" gives row 9 although rows 10 and 11 have
// the same name, since the choice among them needs the operand types. Row 0 is skipped, which
// leaves 0 free to mean failure.
int FindOperator(const char* text, char* errorText) {
  for (int row = 1; kOpTable[row].code != 0; ++row) {
    if (std::strcmp(kOpTable[row].name, text) == 0) return row;
  }
  vm::SetError(errorText, "オペレータ %s は存在しません", text);
  return 0;
}

// Unlike FindOperator this returns the code itself, so "while" gives 200 and not its place in the
// table.
int FindKeyword(const char* text, char* errorText) {
  for (int row = 0; kKeywordTable[row].code != 0; ++row) {
    if (std::strcmp(kKeywordTable[row].name, text) == 0) return kKeywordTable[row].code;
  }
  vm::SetError(errorText, "関数 %s は存在しません", text);
  return 0;
}

bool IsOpRow(int row) {
  return (row >= 1 && row <= kOpRowCount) ||
         (row >= kFirstCallOnlyRow && row < kFirstCallOnlyRow + kCallOnlyRowCount);
}

int FindCallOnlyRow(const char* name) {
  for (int row = kFirstCallOnlyRow; kOpTable[row].code != 0; ++row) {
    if (std::strcmp(kOpTable[row].name, name) == 0) return row;
  }
  return 0;
}

const OpRow* FindRowByCode(std::uint16_t code) {
  if (code == 0) return nullptr;
  for (int row = 1; kOpTable[row].code != 0; ++row) {
    if (kOpTable[row].code == code) return &kOpTable[row];
  }
  for (int row = kFirstCallOnlyRow; kOpTable[row].code != 0; ++row) {
    if (kOpTable[row].code == code) return &kOpTable[row];
  }
  return nullptr;
}

namespace {

// The longest operand list that can be compared. The upper bound of five arguments for max and min
// fits it exactly, so raising that bound means raising this too.
constexpr int kMaxPattern = 5;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Fills out[0..5) with the letters, padded with N; false when there are more than 5.
bool PadLetters(const char* letters, int count, char (&out)[kMaxPattern + 1]) {
  if (count > kMaxPattern) return false;
  // Padding makes a missing operand and an absent letter equal: the pattern "f" and the operands
  // "fN" both become "fNNNN".
  for (int i = 0; i < kMaxPattern; ++i) out[i] = i < count ? letters[i] : 'N';
  out[kMaxPattern] = '\0';
  return true;
}

// Expands + (and *) of the pattern against the number of actual letters.
int ExpandPattern(const char* pattern, const char* actual, int actualCount,
                  char (&out)[kMaxPattern + 1]) {
  // out gets no terminator here; the returned length tells how many letters are valid, and
  // PadLetters adds the rest.
  int length = 0;
  while (length < kMaxPattern && pattern[length] != '\0') {
    out[length] = pattern[length];
    ++length;
  }
  for (int p = 0; p < length; ++p) {
    // A + after a letter repeats that letter, while a * or a leading + takes over the actual
    // letters from there on and so accepts whatever types they have.
    const bool repeat = out[p] == '+' && p > 0;
    const bool copyActual = out[p] == '*' || (out[p] == '+' && p == 0);
    if (!repeat && !copyActual) continue;
    // With no actual letter left the sign stands for nothing: "f+" against one operand is just
    // "f".
    if (actualCount <= p) return p;
    // For "f+" and three operands p is 1, so places 1 and 2 get an f and the result is "fff".
    // Whatever the pattern had after the sign is dropped.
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
  // This test must come before ExpandPattern, which writes up to actualCount letters into a buffer
  // sized for five.
  if (!PadLetters(actual, actualCount, have)) return false;
  char expanded[kMaxPattern + 1];
  const int length = ExpandPattern(pattern, actual, actualCount, expanded);
  PadLetters(expanded, length, want);
  for (int i = 0; i < kMaxPattern; ++i) {
    // A lower-case letter asks for a value, and a variable of the same type will do: "ff" against
    // "Ff" becomes "Ff" and matches. The reverse is not allowed, so the pattern "Ff" of = rejects
    // "ff", as its left side must be a variable. An f against N turns into F and still fails, so a
    // missing operand is not taken for a value.
    if (IsLower(want[i]) && IsUpper(have[i])) want[i] = static_cast<char>(want[i] - 'a' + 'A');
  }
  return std::strcmp(want, have) == 0;
}

namespace {

// The first row from first up to a terminator that fits.
std::uint16_t SelectFrom(int first, const char* name, const char* letters, int level) {
  const int count = static_cast<int>(std::strlen(letters));
  for (int row = first; kOpTable[row].code != 0; ++row) {
    const OpRow& r = kOpTable[row];
    if (r.priority != level || std::strcmp(r.name, name) != 0) continue;
    if (r.minArgs > 0 && count < r.minArgs) continue;
    if (r.maxArgs > 0 && count > r.maxArgs) continue;
    if (MatchArgTypes(r.argTypes, letters)) return r.code;
  }
  return 0;
}

}  // namespace

std::uint16_t SelectOverload(const char* name, const char* letters, int level) {
  const std::uint16_t code = SelectFrom(1, name, letters, level);
  return code != 0 ? code : SelectFrom(kFirstCallOnlyRow, name, letters, level);
}

char ResultTypeOf(std::uint16_t code, char* errorText) {
  const vm::InstructionRow* row = vm::FindInstruction(code);
  if (row == nullptr) {
    vm::SetError(errorText, "命令が見つかりません");
    return 0;
  }
  return row->resultType;
}

}  // namespace pixmuta::lang
