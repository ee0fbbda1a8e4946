#pragma once
// The type lists of the Open and Save as dialogs, and the format a saved name is written in.

#include <filesystem>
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

// The Save as dialog's list: "画像ﾌｧｲﾙ (bmp)", then "PNG ﾌｧｲﾙ (png)".
std::vector<FileTypeEntry> SaveDialogTypes();

enum class SaveFormat { kBmp, kPng };

// The format of a name chosen in the Save as dialog: the one its extension names (.bmp or
// .png, in either case), otherwise the one of the entry chosen (1-based, as the dialog
// counts; 2 is PNG, any other BMP).
SaveFormat SaveFormatFor(const std::filesystem::path& path, unsigned entry);

}  // namespace pixmuta::ui
