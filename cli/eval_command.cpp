#include "cli/eval_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/cli_text.h"
#include "cli/text_encoding.h"
#include "cli/with_images.h"
#include "filter/filter_machine.h"
#include "filter/filter_pixel_reader.h"
#include "filter/image_numbers.h"
#include "filter/number_text.h"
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
  bool quiet = false;                  // --quiet: what reading a --with image lost is not told
  std::vector<std::string> withFiles;  // --with: images 1, 2, ...
};

// false, with the problem reported on err as a usage error, for a command line that is
// not the eval form.
bool ParseRequest(const CommandLine& line, EvalRequest& request, std::ostream& err) {
  if (!line.operands.empty()) {
    ReportUsageError(err, "unknown option or argument '" + line.operands[0] + "'");
    return false;
  }
  for (const GivenOption& given : line.options) {
    if (given.id == OptionId::kEval) {
      request.expressions.push_back(given.value);
    } else if (given.id == OptionId::kQuiet) {
      request.quiet = true;  // the results are the output; a failure is always told
    } else if (given.id == OptionId::kWith) {
      if (!AddWithFile(given.value, request.withFiles, err)) return false;
    } else if (given.id != OptionId::kListing) {
      ReportUsageError(err, std::string(RowOf(given.id).name) + " does not belong with --eval");
      return false;
    } else if (request.listing) {
      ReportUsageError(err, "--listing may be given only once");
      return false;
    } else {
      request.listing = true;
      request.listingPath = given.value;
    }
  }
  if (request.expressions.empty()) {
    ReportUsageError(err, "no --eval expression given");
    return false;
  }
  return true;
}

// The line printed for a successful run, UTF-8; false when a text result does not convert.
bool ValueLine(const vm::RunResult& result, std::string& line) {
  if (result.type == vm::kStrSlotTag) return ShiftJisToUtf8(result.text, line);
  line = filter::NumberText(result.number);
  return true;
}

}  // namespace

bool IsEvalCommand(const CommandLine& line) {
  // --listing alone counts too, so that ParseRequest refuses it with "no --eval expression given".
  return std::any_of(line.options.begin(), line.options.end(), [](const GivenOption& given) {
    return given.id == OptionId::kEval || given.id == OptionId::kListing;
  });
}

int RunEvalCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  EvalRequest request;
  if (!ParseRequest(line, request, err)) return kExitBadInput;

  // Every expression must convert before anything runs.
  std::vector<std::string> texts(request.expressions.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string what = "expression " + std::to_string(i + 1);
    if (!ShiftJisArgument(request.expressions[i], what, texts[i], err)) return kExitBadInput;
  }

  // There is no image 0 here: R(x, y) and the like read outside, as do positions outside
  // images 1, 2, ... of --with.
  std::vector<filter::SharedImage> others;
  if (!OpenWithImages(request.withFiles, request.quiet, others, err)) return kExitFailed;
  std::optional<filter::FilterPixelReader> reader;
  if (!others.empty()) reader.emplace(others);
  const std::size_t given = others.size();
  std::unique_ptr<vm::Machine> machine = filter::NewFilterMachine();
  auto code = std::make_unique<vm::ExecCode>();
  auto listed = std::make_unique<vm::ExecCode>();
  auto prepared = std::make_unique<vm::PreparedCode>();
  bool compiledAny = false;
  int status = kExitSuccess;

  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    char errorText[vm::kErrorTextSize] = {};
    lang::ResetExecCode(*code);
    if (!lang::CompileExpression(*machine, text.c_str(), *code, errorText)) {
      PrintSystemMessage(err, errorText);
      status = std::max(status, static_cast<int>(kExitFailed));
      continue;
    }
    *listed = *code;
    compiledAny = true;
    if (!ImageNumberGiven(filter::FirstMissingImage(*code, int(given) + 1), given,
                          "expression " + std::to_string(i + 1), err)) {
      status = std::max(status, static_cast<int>(kExitBadInput));
      continue;
    }
    vm::RunResult result;
    vm::PrepareCode(*machine, *code, *prepared);
    if (!vm::RunPrepared(*prepared, &result, reader ? &*reader : nullptr, errorText)) {
      if (errorText[0] == '\0') {
        err << "pixmuta-cli: expression " << i + 1
            << " read a pixel outside its image (with --eval, image 0 has none)\n";
      } else {
        PrintSystemMessage(err, errorText);
      }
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
