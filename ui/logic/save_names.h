#pragma once
// The names of the Save as dialog: the one it offers, the one a change of type makes, and
// the format a chosen name is written in, so that a file's bytes always match its extension.

#include <filesystem>
#include <string>

#include "ui/logic/file_types.h"

namespace pixmuta::ui {

// Entries count from 1, as the dialog's nFilterIndex does; 0 or one past the list means the
// first.

// The entry whose format the name's extension names (either case); 0 when none does.
unsigned SaveEntryOfName(const std::filesystem::path& name);

// The extension a name of entry is given, without the dot: "bmp", "png".
std::string SaveExtensionOf(unsigned entry);

// What the dialog starts with for the image at path: the entry of the file's own format
// when the program writes it, else the first; and the path with that entry's extension.
// An image with no file yet (an empty path) is offered no name.
struct OfferedSave {
  std::filesystem::path name;
  unsigned entry = 1;
};
OfferedSave OfferedSaveName(const std::filesystem::path& path);

// The name field after the user chose entry: an extension of a known image format is
// replaced by the entry's, a name without one (or with any other) is given it; an empty
// field stays empty.
std::filesystem::path NameForSaveEntry(const std::filesystem::path& name, unsigned entry);

// The outcome of a name chosen with entry: a name whose extension is a format the program
// writes is written in that format whatever the entry; a name without an extension is
// given the entry's and written in its format; any other extension is refused, since the
// bytes written would not be what the name says.
struct SaveChoice {
  bool refused = false;
  SaveFormat format = SaveFormat::kBmp;
  std::filesystem::path path;  // the file to write
};
SaveChoice ChooseSave(const std::filesystem::path& name, unsigned entry);

}  // namespace pixmuta::ui
