#include "cli/filter_expressions.h"

#include <algorithm>
#include <vector>

#include "cli/cli_text.h"
#include "cli/library_place.h"
#include "cli/name_suggestions.h"
#include "cli/text_encoding.h"
#include "filter/filter_library.h"
#include "filter/library_lock.h"

namespace pixmuta::cli {
namespace {

constexpr const char* kOptionNames[] = {"the -r expression", "the -g expression",
                                        "the -b expression"};

int LoadNamedFilter(const std::string& utf8Name, const LibraryPlace& library,
                    ExpressionTexts& texts, std::ostream& err) {
  std::string name;
  if (!ShiftJisArgument(utf8Name, "the filter name", name, err)) return kExitBadInput;
  // The list and the filter are read as one save left them.
  image::FileLock lock;
  if (ReportLockProblem(library, filter::LockLibraryForReading(library.path, lock), false, err)) {
    return kExitFailed;
  }
  std::vector<std::string> names;
  if (!filter::FillFilterList(names, library.path)) {
    ReportUnreadableLibrary(library, err);
    return kExitFailed;
  }
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::vector<std::string> nearest;
    for (const std::string& near : NearestNames(name, names)) {
      nearest.push_back(ShiftJisToUtf8Lenient(near.c_str()));
    }
    err << "pixmuta-cli: no filter named '" << utf8Name << "' in " << library.shown
        << (nearest.empty() ? "" : ";") << DidYouMean(nearest) << '\n';
    return kExitFailed;
  }
  char red[filter::kLinePieceSize] = {};
  char green[filter::kLinePieceSize] = {};
  char blue[filter::kLinePieceSize] = {};
  if (!filter::LoadFilter(name.c_str(), red, green, blue, library.path)) {
    ReportUnreadableLibrary(library, err);
    return kExitFailed;
  }
  texts = {red, green, blue};
  return kExitSuccess;
}

}  // namespace

bool FitsTheLimit(const std::string& text, std::size_t limit, const std::string& what,
                  std::ostream& err) {
  // A text of exactly limit bytes still fits.
  if (text.size() <= limit) return true;
  err << "pixmuta-cli: " << what << " is " << text.size() << " bytes long in Shift-JIS; at most "
      << limit << " fit (see pixmuta-cli --help)\n";
  return false;
}

int ResolveExpressions(const ImageRequest& request, ExpressionTexts& texts, std::ostream& err) {
  texts = {"r", "g", "b"};
  // The filter is loaded even when -r, -g and -b would replace all of it, so an unknown name fails
  // in that case too.
  if (request.filterName) {
    const int status =
        LoadNamedFilter(*request.filterName, FindLibrary(request.library), texts, err);
    if (status != kExitSuccess) return status;
  }
  // With a named filter and -g "b", texts ends as the filter's red, "b" and the filter's blue.
  for (int c = 0; c < 3; ++c) {
    if (!request.expressions[c]) continue;
    // Conversion comes first because the limit counts Shift-JIS bytes: a double-byte character
    // counts as 2, whatever its length in UTF-8.
    if (!ShiftJisArgument(*request.expressions[c], kOptionNames[c], texts[c], err) ||
        !FitsTheLimit(texts[c], kLongestExpression, kOptionNames[c], err)) {
      return kExitBadInput;
    }
  }
  return kExitSuccess;
}

std::string CaretLines(const std::string& text, int offset, int length) {
  if (offset < 0 || static_cast<std::size_t>(offset) > text.size() || length < 0) return "";
  // Tabs and line breaks would move the caret off its place: each shows as one blank.
  std::string shown = text;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  std::string utf8;
  if (!ShiftJisToUtf8(shown, utf8)) return "";
  const std::size_t end = std::min(text.size(), static_cast<std::size_t>(offset + length));
  const std::size_t marked = std::max<std::size_t>(1, end - static_cast<std::size_t>(offset));
  return "  " + utf8 + "\n  " + std::string(static_cast<std::size_t>(offset), ' ') + "^" +
         std::string(marked - 1, '~') + "\n";
}

void ReportCompileFailure(std::ostream& err, const char* message, const std::string& text,
                          int offset, int length) {
  err << "pixmuta-cli: " << ShiftJisToUtf8Lenient(message) << '\n'
      << CaretLines(text, offset, length);
}

}  // namespace pixmuta::cli
