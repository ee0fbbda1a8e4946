#include "differential_coverage.h"

#include <cstdio>
#include <set>

#include "lang/op_table.h"

namespace pixmuta::vm::test {

// Looked up by exact text among the counted patterns, so an entry must equal what Pattern makes of
// the message. None of these contains a space, so Pattern leaves them unchanged.
const char* const kRunMessages[] = {
    "サポートしていない命令が含まれています",
    "実行コードの終端が見つかりません",
    "実行ステップ回数が多すぎます",
    "加算オーバーフロー",
    "減算オーバーフロー",
    "乗算オーバーフロー",
    "除算オーバーフロー",
    "剰余演算エラー",
    "べき乗演算エラー",
    "べき乗演算オーバーフロー",
    "オーバーフロー",
    "文字列オーバーフロー",
    "数値スタック領域が足りません",
    "数値スタック領域は空です",
    "文字列スタック領域が足りません",
    "文字列スタック領域は空です",
    "acosの引数は-1～1の範囲内です",
    "asinの引数は-1～1の範囲内です",
    "負の平方根を計算しようとしました",
    "srandの引数は0～9999の範囲内です",
    "fcvtの第２引数が不正です",
    "getstrの第２、３引数が不正です",
};
// Taken from the array, so a new message needs no other change.
const int kRunMessageCount = sizeof kRunMessages / sizeof kRunMessages[0];

namespace {

// The codes of the operator table, once each, and the three control codes.
std::vector<std::uint16_t> AllCodes() {
  std::vector<std::uint16_t> codes;
  std::set<std::uint16_t> seen;
  for (int first : {1, lang::kFirstCallOnlyRow}) {
    for (int row = first; lang::kOpTable[row].code != 0; ++row) {
      if (seen.insert(lang::kOpTable[row].code).second) codes.push_back(lang::kOpTable[row].code);
    }
  }
  codes.push_back(kInitCode);
  codes.push_back(kIfCode);
  codes.push_back(kGotoCode);
  return codes;
}

// The control codes are named here and the others by their table row; "?" stands for a code
// without a row.
const char* CodeName(std::uint16_t code) {
  switch (code) {
    case kInitCode: return "#init";
    case kIfCode: return "#if";
    case kGotoCode: return "#goto";
    default: {
      const lang::OpRow* row = lang::FindRowByCode(code);
      return row != nullptr ? row->name : "?";
    }
  }
}

// A message with the name or text it names taken out: "PREFIX %s SUFFIX".
std::string Pattern(const std::string& message) {
  // Replaces everything between the first and the last space, so a name that itself contains
  // spaces goes whole. "名前 sin は数値変数名ではありません" becomes "名前 %s は数値変数名ではありません". A message with fewer
  // than two spaces is returned as it is.
  const std::size_t first = message.find(' ');
  const std::size_t last = message.rfind(' ');
  // A first byte of 0x80 or more is taken as Japanese; other messages keep their words, since
  // their spaces do not mark a name. The cast matters where char is signed.
  const bool japanese = !message.empty() && static_cast<unsigned char>(message[0]) >= 0x80;
  if (!japanese || first == std::string::npos || last == first) return message;
  return message.substr(0, first + 1) + "%s" + message.substr(last);
}

}  // namespace

void DiffCoverage::AddCase(const std::vector<const ExecCode*>& codes,
                           const std::vector<std::string>& failures) {
  ++cases_;
  // Gathered in a set first, so the count is of cases: an operation used five times, or in two
  // codes of the case, adds 1.
  std::set<std::uint16_t> inCase;
  for (const ExecCode* code : codes) {
    for (const Instruction& instruction : code->code) {
      // Code 0 marks a slot without an instruction.
      if (instruction.code != 0) inCase.insert(instruction.code);
    }
  }
  for (std::uint16_t code : inCase) ++codes_[code];
  std::set<std::string> failed(failures.begin(), failures.end());
  for (const std::string& message : failed) ++messages_[Pattern(message)];
}

// Refused texts have counts of their own and do not add to the cases.
void DiffCoverage::AddRefused(const std::string& message) {
  ++refused_;
  ++refusals_[Pattern(message)];
}

// In the order of the operator table, with the control codes last.
std::vector<std::uint16_t> DiffCoverage::MissingCodes() const {
  std::vector<std::uint16_t> missing;
  for (std::uint16_t code : AllCodes()) {
    if (codes_.count(code) == 0) missing.push_back(code);
  }
  return missing;
}

std::vector<std::string> DiffCoverage::MissingMessages() const {
  std::vector<std::string> missing;
  for (int i = 0; i < kRunMessageCount; ++i) {
    if (messages_.count(kRunMessages[i]) == 0) missing.emplace_back(kRunMessages[i]);
  }
  return missing;
}

// Codes and known messages that were not reached are printed with 0, so gaps stand out in the
// report.
std::string DiffCoverage::Report() const {
  std::string text;
  // snprintf cuts a longer line to 299 characters, which would also drop its line end.
  char line[300];
  std::snprintf(line, sizeof line, "cases run both ways: %d; texts the compiler refused: %d\n",
                cases_, refused_);
  text += line;
  text += "\ncases whose code holds the operation\n";
  for (std::uint16_t code : AllCodes()) {
    const auto found = codes_.find(code);
    std::snprintf(line, sizeof line, "%7d  %5u  %s\n", found == codes_.end() ? 0 : found->second,
                  static_cast<unsigned>(code), CodeName(code));
    text += line;
  }
  // Adds the counted codes that the table does not know. Those with the control bit are left out
  // here.
  for (const auto& entry : codes_) {
    if (lang::FindRowByCode(entry.first) == nullptr && (entry.first & kControlBit) == 0) {
      std::snprintf(line, sizeof line, "%7d  %5u  (not in the table)\n", entry.second,
                    static_cast<unsigned>(entry.first));
      text += line;
    }
  }
  text += "\ncases with a run that failed with the message\n";
  for (int i = 0; i < kRunMessageCount; ++i) {
    const auto found = messages_.find(kRunMessages[i]);
    std::snprintf(line, sizeof line, "%7d  %s\n", found == messages_.end() ? 0 : found->second,
                  kRunMessages[i]);
    text += line;
  }
  // Messages outside kRunMessages follow the fixed list, so an unexpected failure still appears in
  // the report.
  std::set<std::string> known(kRunMessages, kRunMessages + kRunMessageCount);
  for (const auto& entry : messages_) {
    if (known.count(entry.first) != 0) continue;
    std::snprintf(line, sizeof line, "%7d  %s\n", entry.second, entry.first.c_str());
    text += line;
  }
  text += "\ntexts the compiler refused, by message\n";
  for (const auto& entry : refusals_) {
    std::snprintf(line, sizeof line, "%7d  %s\n", entry.second, entry.first.c_str());
    text += line;
  }
  return text;
}

}  // namespace pixmuta::vm::test
