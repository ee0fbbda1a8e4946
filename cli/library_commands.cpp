#include "cli/library_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/filter_expressions.h"
#include "cli/filter_list_order.h"
#include "cli/library_problem.h"
#include "cli/text_encoding.h"
#include "filter/compile_filter.h"
#include "filter/filter_library.h"

namespace pixmuta::cli {
namespace {

constexpr const char kEmptyNameMessage[] = "フィルター名が空です";

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

int RunListFiltersCommand(std::ostream& out, std::ostream& err) {
  std::vector<std::string> names;
  // A missing library is an empty one; one that is there but cannot be read is not.
  if (!filter::FillFilterList(names) && !LibraryIsMissing()) {
    ReportUnreadableLibrary(err);
    return kExitFailed;
  }
  SortAsFilterList(names);
  int status = kExitSuccess;
  for (const std::string& name : names) {
    std::string line;
    if (ShiftJisToUtf8(name, line)) {
      out << line << '\n';
    } else {
      err << "pixmuta-cli: a filter name is not Shift-JIS text: " << EscapeBytes(name) << '\n';
      status = kExitFailed;
    }
  }
  return status;
}

int RunSaveFilterCommand(const ImageRequest& request, std::ostream& err) {
  std::string name;
  if (!ShiftJisArgument(request.saveName, "the filter name", name, err) ||
      !FitsTheLimit(name, kLongestFilterName, "the filter name", err)) {
    return kExitBadInput;
  }
  ExpressionTexts texts;
  const int status = ResolveExpressions(request, texts, err);
  if (status != kExitSuccess) return status;
  // Each FilterDef is four lines; a line break inside one would break the file apart.
  if (HasLineBreak(name) || std::any_of(texts.begin(), texts.end(), HasLineBreak)) {
    err << "pixmuta-cli: a filter name or expression cannot hold a line break\n";
    return kExitBadInput;
  }

  char cutName[filter::kExpressionSize];
  filter::CutExpression(name.c_str(), cutName);
  if (cutName[0] == '\0') {
    err << "pixmuta-cli: " << ShiftJisToUtf8Lenient(kEmptyNameMessage) << '\n';
    return kExitFailed;
  }
  filter::ExpressionBuffers buffers{};
  for (int c = 0; c < 3; ++c) filter::CutExpression(texts[c].c_str(), buffers[c]);
  if (!filter::AppendFilter(cutName, buffers[0], buffers[1], buffers[2])) {
    err << "pixmuta-cli: cannot write the filter library " << filter::kFilterLibraryFile.string()
        << " in the current directory\n";
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace pixmuta::cli
