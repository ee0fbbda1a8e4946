#include "cli/library_rewrite.h"

#include <cstdint>
#include <vector>

#include "filter/filter_library.h"
#include "image/file_handle.h"
#include "image/replace_file.h"

namespace pixmuta::cli {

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

}  // namespace pixmuta::cli
