#include "ui/logic/save_names.h"

#include <algorithm>

namespace pixmuta::ui {
namespace {

namespace fs = std::filesystem;

// The entry as the list has it: one out of the list is the first.
unsigned EntryIn(unsigned entry) { return entry >= 1 && entry <= SaveTypes().size() ? entry : 1; }

const SaveType& TypeOf(unsigned entry) { return SaveTypes()[EntryIn(entry) - 1]; }

// The name's extension in lower case without the dot; empty when it has none. A trailing
// dot is an extension of its own (one Windows would strip), so it gives ".".
std::string ExtensionOf(const fs::path& name) {
  std::string extension = name.extension().u8string();
  if (extension.size() == 1) return extension;
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

fs::path WithExtension(fs::path name, unsigned entry) {
  return name.replace_extension(fs::u8path("." + SaveExtensionOf(entry)));
}

fs::path PlusExtension(const fs::path& name, unsigned entry) {
  return fs::path(name.native() + fs::u8path("." + SaveExtensionOf(entry)).native());
}

}  // namespace

unsigned SaveEntryOfName(const fs::path& name) {
  const std::string extension = ExtensionOf(name);
  const std::vector<SaveType>& types = SaveTypes();
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::vector<std::string>& own = types[i].extensions;
    if (std::find(own.begin(), own.end(), extension) != own.end())
      return static_cast<unsigned>(i + 1);
  }
  return 0;
}

std::string SaveExtensionOf(unsigned entry) { return TypeOf(entry).extensions.front(); }

OfferedSave OfferedSaveName(const fs::path& path) {
  OfferedSave offered;
  const unsigned own = SaveEntryOfName(path);
  offered.entry = std::max(1u, own);
  // A name already of its type keeps its spelling (".PNG").
  if (!path.empty()) offered.name = own ? path : WithExtension(path, offered.entry);
  return offered;
}

fs::path NameForSaveEntry(const fs::path& name, unsigned entry) {
  if (name.empty() || !name.has_filename()) return name;
  if (SaveEntryOfName(name) == EntryIn(entry)) return name;  // keeps its spelling
  const std::string extension = ExtensionOf(name);
  if (IsImageExtension(extension)) return WithExtension(name, entry);
  // A trailing dot is dropped, as Windows would drop it.
  if (extension == ".")
    return PlusExtension(name.native().substr(0, name.native().size() - 1), entry);
  return PlusExtension(name, entry);
}

SaveChoice ChooseSave(const fs::path& name, unsigned entry) {
  SaveChoice choice;
  if (const unsigned own = SaveEntryOfName(name)) {
    choice.format = TypeOf(own).format;
    choice.path = name;
  } else if (ExtensionOf(name).empty()) {
    choice.format = TypeOf(entry).format;
    choice.path = PlusExtension(name, entry);
  } else {
    choice.refused = true;
    choice.format = TypeOf(entry).format;
  }
  return choice;
}

}  // namespace pixmuta::ui
