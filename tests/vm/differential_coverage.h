#pragma once
// What a differential run reached: for every operation code of the operator table and the
// control codes, how many cases compiled to a code holding it; for every message, how many
// cases had a run of the reference fail with it; and what the compiler refused.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vm/exec_code.h"

namespace pixmuta::vm::test {

// Every message with which the interpreter and its built-ins fail.
extern const char* const kRunMessages[];
extern const int kRunMessageCount;

class DiffCoverage {
 public:
  void AddCase(const std::vector<const ExecCode*>& codes, const std::vector<std::string>& failures);
  void AddRefused(const std::string& message);

  std::vector<std::uint16_t> MissingCodes() const;
  std::vector<std::string> MissingMessages() const;
  // A table of the counts, in the program's text encoding.
  std::string Report() const;

 private:
  int cases_ = 0;
  int refused_ = 0;
  std::map<std::uint16_t, int> codes_;
  std::map<std::string, int> messages_;
  std::map<std::string, int> refusals_;
};

}  // namespace pixmuta::vm::test
