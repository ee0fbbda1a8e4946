#pragma once
// The type lists of the Open and Save as dialogs, and the formats the program writes.

#include <string>
#include <vector>

namespace pixmuta::ui {

// One entry of a file dialog's type list (Shift-JIS): what it shows, and its patterns.
struct FileTypeEntry {
  std::string label;     // "PNG ﾌｧｲﾙ (png)"
  std::string patterns;  // "*.png"
};

// The Open dialog's list: first every format it opens at once, "画像ﾌｧｲﾙ (bmp,ppm,pgm,png,
// ...)"; then one entry per family (BMP and PPM/PGM always, the others when one of the
// decoders has one of their extensions); then "すべてのﾌｧｲﾙ (*.*)". decoders holds the file
// extensions of each decoder the machine has (lower case, without the dot); a decoder of no
// known family gets an entry of its own, named by its first extension. BMP decoders add
// nothing: .bmp files are the system's own.
std::vector<FileTypeEntry> OpenDialogTypes(const std::vector<std::vector<std::string>>& decoders);

enum class SaveFormat { kBmp, kPng, kJpeg };

// A format the Save as dialog offers: its entry's name and its extensions (lower case,
// without the dot; the first is the one a name is given and the one its entry shows).
struct SaveType {
  SaveFormat format;
  const char* name;
  std::vector<std::string> extensions;
};

// Every format the program writes, in the order of the Save as dialog's list; the first is
// the default. A new format is one more row here (and its writer).
const std::vector<SaveType>& SaveTypes();

// The Save as dialog's list, one entry per row of SaveTypes: "画像ﾌｧｲﾙ (bmp)", then
// "PNG ﾌｧｲﾙ (png)", then "JPEG ﾌｧｲﾙ (jpg)", whose pattern lists *.jpeg too.
std::vector<FileTypeEntry> SaveDialogTypes();

// Whether a file extension (lower case, without the dot) names a format the program knows:
// one it opens or one it writes.
bool IsImageExtension(const std::string& extension);

}  // namespace pixmuta::ui
