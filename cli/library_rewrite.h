#pragma once
// Taking a filter out of the library, for --save-filter --replace.

#include <filesystem>
#include <string>

namespace pixmuta::cli {

// Rewrites the library without any FilterDef called name (Shift-JIS): its name line and
// the three lines after it. Every other byte stays as it was; the file is replaced only
// once the new one is whole. false when it cannot be read or written.
bool RemoveFilter(const std::filesystem::path& library, const std::string& name);

}  // namespace pixmuta::cli
