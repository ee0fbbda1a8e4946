#include "cli/library_commands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "cli/filter_expressions.h"
#include "cli/library_place.h"
#include "cli/text_encoding.h"
#include "filter/compile_filter.h"
#include "filter/filter_library.h"
#include "filter/filter_machine.h"
#include "filter/library_lock.h"
#include "image/file_handle.h"
#include "image/replace_file.h"

namespace pixmuta::cli {
namespace {

constexpr const char kEmptyNameMessage[] = "フィルター名が空です";

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// Sorts Shift-JIS names with the letters A-Z and a-z (single-byte characters only) taken as
// equal, and byte order otherwise; names that compare equal keep their order in the file:
// the order in which the filter dialog's sorted name list shows them, the window system
// comparing them without regard to the case of letters.
void SortAsFilterList(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return FoldAsciiCase(a) < FoldAsciiCase(b);
  });
}

// Rewrites the library without any FilterDef called name (Shift-JIS), for --save-filter
// --replace: its name line and the three lines after it. Every other byte stays as it was;
// the file is replaced only once the new one is whole. false when it cannot be read or
// written.
bool RemoveFilter(const std::filesystem::path& library, const std::string& name) {
  image::FileHandle in = image::OpenForReading(library);
  if (!in) return false;
  const std::int64_t length = image::FileLength(in.get());
  if (length < 0 || length > filter::kLargestLibrary) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (image::ReadBytes(in.get(), bytes.data(), bytes.size()) != bytes.size()) return false;
  in.reset();

  const std::string text(bytes.begin(), bytes.end());
  const std::string nameLine = "#" + name;
  std::string kept;
  int skip = 0;  // lines of a removed FilterDef still to leave out
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    std::string bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    if (skip > 0) {
      --skip;
    } else if (bare == nameLine) {
      skip = 3;
    } else {
      kept += line;
    }
    start = end;
  }
  return image::WriteFileReplacing(library, reinterpret_cast<const std::uint8_t*>(kept.data()),
                                   kept.size());
}

}  // namespace

int RunListFiltersCommand(const ImageRequest& request, std::ostream& out, std::ostream& err) {
  const LibraryPlace library = FindLibrary(request.library);
  image::FileLock lock;
  if (ReportLockProblem(library, filter::LockLibraryForReading(library.path, lock), false, err)) {
    return kExitFailed;
  }
  std::vector<std::string> names;
  // A missing library is an empty one; one that is there but cannot be read is not.
  if (!filter::FillFilterList(names, library.path) && !LibraryIsMissing(library)) {
    ReportUnreadableLibrary(library, err);
    return kExitFailed;
  }
  SortAsFilterList(names);
  // Which file the names came from, or where none was found; on err, so that the names
  // alone are on out.
  if (!request.quiet) {
    if (LibraryIsMissing(library)) {
      err << "pixmuta-cli: no filter library; looked for:\n";
      for (const std::string& place : LibraryPlacesLookedAt(request.library)) {
        err << "  " << place << '\n';
      }
    } else {
      err << "pixmuta-cli: the filter library is " << LibraryInMessage(library) << '\n';
    }
  }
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
  const std::string shownName = ShiftJisToUtf8Lenient(std::string(cutName));

  // A filter that does not compile would only fail when it is used.
  std::unique_ptr<vm::Machine> machine = filter::NewFilterMachine();
  auto codes = std::make_unique<filter::FilterCodes>();
  char message[filter::kCompileMessageSize] = {};
  filter::CompileFailure failure;
  if (!filter::CompileFilter(*machine, {buffers[0], buffers[1], buffers[2]}, *codes, message,
                             failure)) {
    err << "pixmuta-cli: the filter '" << shownName << "' was not saved: it does not compile\n";
    const bool known = failure.channel >= 0 && failure.channel < 3;
    ReportCompileFailure(err, message, known ? buffers[std::size_t(failure.channel)] : "",
                         known ? failure.offset : -1, failure.length);
    return kExitFailed;
  }

  const std::optional<LibraryPlace> found = FindLibraryForSave(request.library, err);
  if (!found) return kExitFailed;
  const LibraryPlace& library = *found;
  // Refused before its lock file is made beside it.
  if (LibraryIsNoRegularFile(library)) {
    ReportUnreadableLibrary(library, err);
    return kExitFailed;
  }
  // From the look for the name to the last line written, no other save comes between.
  image::FileLock lock;
  if (ReportLockProblem(library, filter::LockLibraryForSaving(library.path, lock), true, err)) {
    return kExitFailed;
  }
  std::vector<std::string> names;
  if (!filter::FillFilterList(names, library.path) && !LibraryIsMissing(library)) {
    ReportUnreadableLibrary(library, err);
    return kExitFailed;
  }
  const bool taken = std::find(names.begin(), names.end(), cutName) != names.end();
  if (taken && !request.replace) {
    err << "pixmuta-cli: the filter library " << LibraryInMessage(library)
        << " has a filter named '" << shownName << "' already; --replace replaces it\n";
    return kExitFailed;
  }
  if (taken && !RemoveFilter(library.path, cutName)) {
    err << "pixmuta-cli: cannot write the filter library " << LibraryInMessage(library) << '\n';
    return kExitFailed;
  }
  if (!filter::AppendFilter(cutName, buffers[0], buffers[1], buffers[2], library.path)) {
    err << "pixmuta-cli: cannot write the filter library " << LibraryInMessage(library) << '\n';
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace pixmuta::cli
