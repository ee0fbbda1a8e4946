#pragma once
// What 上書き保存 writes: the open file in its own format, where the program can keep it so;
// else the user chooses a name and a format through Save as.

#include <filesystem>
#include <optional>

#include "image/image_buffer.h"
#include "image/image_codecs.h"
#include "ui/logic/file_types.h"

namespace pixmuta::ui {

// The format the open file is written back in: the format its bytes were in (bytes: none
// when the program does not write it, as for GIF and TIFF), when its name says that format
// too (the extension, in either case: .bmp, .ppm, .pgm, .png, .jpg, .jpeg, .jpe or .jfif).
// None, and so Save as, for an image with no file, a file whose name and bytes disagree (a
// JPEG named .png), or a PGM whose image is no longer grey in every pixel. WebP is never
// written back here: the Windows program does not write it.
std::optional<image::WriteFormat> SaveInPlaceFormat(std::optional<image::WriteFormat> bytes,
                                                    const std::filesystem::path& path,
                                                    const image::ImageBuffer& image);

// The format a Save as entry writes, as the open file's format from then on.
image::WriteFormat WrittenFormat(SaveFormat format);

}  // namespace pixmuta::ui
