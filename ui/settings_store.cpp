#include "ui/settings_store.h"

#include <shlobj.h>

#include "ui/logic/settings_file.h"

namespace pixmuta::ui {
namespace {

namespace fs = std::filesystem;

std::wstring Variable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// The roaming application-data folder: APPDATA as the process sees it (the filter library
// is looked for there too), else the shell's own.
fs::path AppDataFolder() {
  const std::wstring variable = Variable(L"APPDATA");
  if (!variable.empty()) return fs::path(variable);
  wchar_t folder[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
    return fs::path(folder);
  return {};
}

// The store's file as found at start-up, made absolute then: the file dialogs change the
// current folder, and a relative PIXMUTA_SETTINGS must not follow them.
fs::path& StorePath() {
  static fs::path path;
  return path;
}

fs::path FindSettingsFile() {
  const std::wstring named = Variable(L"PIXMUTA_SETTINGS");
  fs::path path;
  if (!named.empty()) {
    path = fs::path(named);
  } else {
    const fs::path appData = AppDataFolder();
    if (appData.empty()) return {};
    path = appData / L"Pixmuta" / L"settings.ini";
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

}  // namespace

fs::path SettingsFilePath() { return StorePath(); }

Settings& AppSettings() {
  static Settings settings;
  return settings;
}

void LoadAppSettings() {
  StorePath() = FindSettingsFile();
  AppSettings() = StorePath().empty() ? Settings{} : ReadSettingsFile(StorePath());
}

bool SaveAppSettings() {
  const fs::path path = SettingsFilePath();
  return !path.empty() && WriteSettingsFile(path, AppSettings());
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = int(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, nullptr,
                                       0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string converted(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, converted.data(), size,
                      nullptr, nullptr);
  return converted;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = int(text.size());
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring converted(std::size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, converted.data(), size);
  return converted;
}

}  // namespace pixmuta::ui
