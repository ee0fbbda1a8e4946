#include "ui/logic/settings_file.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "image/file_handle.h"
#include "image/replace_file.h"

namespace pixmuta::ui {

Settings ReadSettingsFile(const std::filesystem::path& path) {
  const image::FileHandle file = image::OpenForReading(path);
  if (!file) return Settings{};
  // One byte past the limit tells an oversized file from one of exactly the limit.
  std::vector<std::uint8_t> bytes(kSettingsFileLimit + 1);
  const std::size_t read = image::ReadBytes(file.get(), bytes.data(), bytes.size());
  if (read > kSettingsFileLimit) return Settings{};
  return ParseSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), read));
}

bool WriteSettingsFile(const std::filesystem::path& path, const Settings& settings) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  const std::string text = FormatSettings(settings);
  return image::WriteFileReplacing(path, reinterpret_cast<const std::uint8_t*>(text.data()),
                                   text.size());
}

}  // namespace pixmuta::ui
