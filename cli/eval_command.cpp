#include "cli/eval_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/number_text.h"
#include "cli/text_encoding.h"
#include "cli/usage.h"
#include "filter/filter_machine.h"
#include "lang/compiler.h"
#include "vm/code_listing.h"
#include "vm/error_text.h"
#include "vm/prepared_code.h"

namespace pixmuta::cli {
namespace {

struct EvalRequest {
  std::vector<std::string> expressions;  // UTF-8 as given
  std::string listingPath;
  bool listing = false;
};

void ReportBadInput(std::ostream& err, const std::string& problem) {
  err << "pixmuta-cli: " << problem << " (see pixmuta-cli --help)\n";
}

enum class Parse { kRun, kHelp, kBad };

Parse ParseRequest(const std::vector<std::string>& arguments, EvalRequest& request,
                   std::ostream& err) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help") return Parse::kHelp;
    if (!IsEvalOption(option)) {
      ReportBadInput(err, "unknown option or argument '" + option + "'");
      return Parse::kBad;
    }
    if (i + 1 >= arguments.size()) {
      ReportBadInput(err, option + " needs a value");
      return Parse::kBad;
    }
    const std::string& value = arguments[++i];
    if (option == "--eval") {
      request.expressions.push_back(value);
    } else if (request.listing) {
      ReportBadInput(err, "--listing may be given only once");
      return Parse::kBad;
    } else {
      request.listing = true;
      request.listingPath = value;
    }
  }
  if (request.expressions.empty()) {
    ReportBadInput(err, "no --eval expression given");
    return Parse::kBad;
  }
  return Parse::kRun;
}

// The line printed for a successful run, UTF-8; false when a text result does not convert.
bool ValueLine(const vm::RunResult& result, std::string& line) {
  if (result.type == vm::kStrSlotTag) return ShiftJisToUtf8(result.text, line);
  line = NumberText(result.number);
  return true;
}

}  // namespace

bool IsEvalOption(const std::string& option) { return option == "--eval" || option == "--listing"; }

bool IsEvalCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && IsEvalOption(arguments[0]);
}

int RunEvalCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  EvalRequest request;
  switch (ParseRequest(arguments, request, err)) {
    case Parse::kRun: break;
    case Parse::kHelp: PrintUsage(out); return kExitSuccess;
    case Parse::kBad: return kExitBadInput;
  }

  // Every expression must convert before anything runs.
  std::vector<std::string> texts(request.expressions.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string what = "expression " + std::to_string(i + 1);
    if (!ShiftJisArgument(request.expressions[i], what, texts[i], err)) return kExitBadInput;
  }

  std::unique_ptr<vm::Machine> machine = filter::NewFilterMachine();
  auto code = std::make_unique<vm::ExecCode>();
  auto listed = std::make_unique<vm::ExecCode>();
  auto prepared = std::make_unique<vm::PreparedCode>();
  bool compiledAny = false;
  int status = kExitSuccess;

  for (const std::string& text : texts) {
    char errorText[vm::kErrorTextSize] = {};
    lang::ResetExecCode(*code);
    if (!lang::CompileExpression(*machine, text.c_str(), *code, errorText)) {
      PrintSystemMessage(err, errorText);
      status = std::max(status, static_cast<int>(kExitFailed));
      continue;
    }
    *listed = *code;
    compiledAny = true;
    vm::RunResult result;
    vm::PrepareCode(*machine, *code, *prepared);
    if (!vm::RunPrepared(*prepared, &result, nullptr, errorText)) {
      PrintSystemMessage(err, errorText);
      status = std::max(status, static_cast<int>(kExitFailed));
      continue;
    }
    std::string line;
    if (ValueLine(result, line)) {
      out << line << '\n';
    } else {
      err << "pixmuta-cli: the text result does not convert to UTF-8: " << EscapeBytes(result.text)
          << '\n';
      status = kExitBadInput;
    }
  }

  if (request.listing) {
    if (!compiledAny) {
      err << "pixmuta-cli: no expression compiled, so no listing was written\n";
      status = std::max(status, static_cast<int>(kExitFailed));
    } else if (!vm::WriteCodeListing(*machine, std::filesystem::u8path(request.listingPath),
                                     *listed)) {
      err << "pixmuta-cli: cannot write the listing to '" << request.listingPath << "'\n";
      status = std::max(status, static_cast<int>(kExitFailed));
    }
  }
  return status;
}

}  // namespace pixmuta::cli
