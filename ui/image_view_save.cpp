// Writing the image: 上書き保存 in the open file's own format, and the write that it and
// Save as share, done off this thread while the windows keep painting.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/bmp_file.h"
#include "image/image_codecs.h"
#include "image/messages.h"
#include "image/replace_file.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"
#include "ui/logic/save_in_place.h"
#include "ui/message_box.h"
#include "ui/painting_wait.h"
#include "ui/recent_menu.h"
#include "ui/status_bar.h"

namespace pixmuta::ui {
namespace {

constexpr char kSavingText[] = "保存しています...";
constexpr char kSavedText[] = "保存しました";

// The image's bytes in format, put in place of the file at path in one step: a failure
// leaves the old file as it was.
bool WriteImageFile(const std::filesystem::path& path, image::WriteFormat format,
                    const image::ImageBuffer& image) {
  if (format == image::WriteFormat::kBmp) return image::WriteBmp(path, image);
  std::vector<std::uint8_t> bytes;
  std::string problem;
  return image::EncodeImage(image, format, bytes, problem) &&
         image::WriteFileReplacing(path, bytes.data(), bytes.size());
}

// A save has written the image to path in format: the open file is that file from now on.
// Every successful save, by either command, ends here.
void SaveSucceeded(ViewState& view, const std::filesystem::path& path, image::WriteFormat format) {
  const std::wstring& name = path.native();
  name.copy(view.path, kPathSize - 1);
  view.path[name.size()] = L'\0';
  view.document.path = path;
  view.fileFormat = format;
  view.document.modified = false;
  UpdateTitle();
  SetStatusText(kSavedText);
  AddToRecentFiles(path);
}

}  // namespace

bool SaveImage(const std::filesystem::path& path, image::WriteFormat format) {
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  if (!HasImage(view) || document.running || path.native().size() >= kPathSize) {
    ShowErrorBox(App().frame, image::kSaveFailedMessage);
    return false;
  }
  // No command runs until the write is done, so the image stays as it is meanwhile (a
  // preview's worker only reads it). What the dialog covered is painted as the write begins.
  SetStatusText(kSavingText);
  const image::ImageBuffer& image = *document.current;
  const bool written = WorkWhilePainting([&] { return WriteImageFile(path, format, image); });
  if (!written) {
    SetStatusText("");
    ShowErrorBox(App().frame, image::kSaveFailedMessage);
    return false;
  }
  SaveSucceeded(view, path, format);
  return true;
}

bool SaveInPlace(HWND window) {
  ViewState& view = *View();
  if (!HasImage(view) || view.document.running) return false;
  const std::optional<image::WriteFormat> format =
      SaveInPlaceFormat(view.fileFormat, view.document.path, *view.document.current);
  if (!format) return SaveAs(window);
  return SaveImage(view.document.path, *format);
}

}  // namespace pixmuta::ui
