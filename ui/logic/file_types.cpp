#include "ui/logic/file_types.h"

#include <algorithm>

namespace pixmuta::ui {
namespace {

struct Family {
  const char* name;
  std::vector<std::string> extensions;  // in the order the entry lists them
};

// The families WIC decodes on some machines, in the order the dialog lists them.
const std::vector<Family>& DecodedFamilies() {
  static const std::vector<Family> families = {
      {"PNG", {"png"}},   {"JPEG", {"jpg", "jpeg", "jpe", "jfif"}},
      {"GIF", {"gif"}},   {"TIFF", {"tif", "tiff"}},
      {"ICO", {"ico"}},   {"JPEG XR", {"jxr", "wdp", "hdp"}},
      {"WebP", {"webp"}},
  };
  return families;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool Shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&b](const std::string& item) { return Contains(b, item); });
}

// Commas separate the label and semicolons the patterns: {"jpg", "jpeg"} gives "(jpg,jpeg)" and
// "*.jpg;*.jpeg".
FileTypeEntry EntryOf(const std::string& name, const std::vector<std::string>& extensions) {
  FileTypeEntry entry;
  entry.label = name + " (";
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (i > 0) {
      entry.label += ',';
      entry.patterns += ';';
    }
    entry.label += extensions[i];
    entry.patterns += "*." + extensions[i];
  }
  entry.label += ')';
  return entry;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    // Changes ASCII letters only, whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::vector<FileTypeEntry> OpenDialogTypes(const std::vector<std::vector<std::string>>& decoders) {
  std::vector<std::pair<std::string, std::vector<std::string>>> families = {
      {"BMP", {"bmp"}},
      {"PPM/PGM", {"ppm", "pgm"}},
  };
  std::vector<std::string> all;
  for (const Family& family : DecodedFamilies()) {
    // One shared extension is enough, and the family is then listed with its full extension list:
    // a decoder with only "jpg" still brings in all four JPEG extensions.
    const bool decoded =
        std::any_of(decoders.begin(), decoders.end(),
                    [&family](const auto& decoder) { return Shares(decoder, family.extensions); });
    if (decoded) families.emplace_back(family.name, family.extensions);
  }
  for (const std::vector<std::string>& decoder : decoders) {
    // The empty check must come first, since front() below needs an element.
    if (decoder.empty() || Contains(decoder, "bmp")) continue;
    const bool known = std::any_of(
        DecodedFamilies().begin(), DecodedFamilies().end(),
        [&decoder](const Family& family) { return Shares(decoder, family.extensions); });
    // A decoder {"abc", "abd"} becomes the family "ABC" with both extensions.
    if (!known) families.emplace_back(Upper(decoder.front()), decoder);
  }
  for (const auto& family : families) {
    for (const std::string& extension : family.second) {
      // Keeps the first occurrence, so an extension shared by two families appears once in the
      // combined entry.
      if (!Contains(all, extension)) all.push_back(extension);
    }
  }
  std::vector<FileTypeEntry> entries;
  entries.push_back(EntryOf("画像ﾌｧｲﾙ", all));
  for (const auto& family : families)
    entries.push_back(EntryOf(family.first + " ﾌｧｲﾙ", family.second));
  entries.push_back(FileTypeEntry{"すべてのﾌｧｲﾙ (*.*)", "*.*"});
  return entries;
}

const std::vector<SaveType>& SaveTypes() {
  static const std::vector<SaveType> types = {
      {SaveFormat::kBmp, "画像ﾌｧｲﾙ", {"bmp"}},
      {SaveFormat::kPng, "PNG ﾌｧｲﾙ", {"png"}},
      {SaveFormat::kJpeg, "JPEG ﾌｧｲﾙ", {"jpg", "jpeg"}},
  };
  return types;
}

std::vector<FileTypeEntry> SaveDialogTypes() {
  std::vector<FileTypeEntry> entries;
  for (const SaveType& type : SaveTypes()) {
    FileTypeEntry entry = EntryOf(type.name, type.extensions);
    entry.label = std::string(type.name) + " (" + type.extensions.front() + ")";
    entries.push_back(entry);
  }
  return entries;
}

bool IsImageExtension(const std::string& extension) {
  if (extension == "bmp" || extension == "ppm" || extension == "pgm") return true;
  const auto has = [&extension](const auto& row) { return Contains(row.extensions, extension); };
  return std::any_of(DecodedFamilies().begin(), DecodedFamilies().end(), has) ||
         std::any_of(SaveTypes().begin(), SaveTypes().end(), has);
}

}  // namespace pixmuta::ui
