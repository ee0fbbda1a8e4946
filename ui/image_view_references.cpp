// 参照画像を開く: images the filters read as images 1, 2, ... beside the one they filter.
// They are opened as 開く opens a file, and are no part of the document's history, title or
// saving; the run and the preview only read them.

#include <windows.h>

#include <commdlg.h>

#include <cwchar>
#include <memory>
#include <vector>

#include "filter/document_state.h"
#include "image/open_image.h"
#include "image/wic_formats.h"
#include "ui/filter_dialog.h"
#include "ui/image_view_state.h"
#include "ui/message_box.h"
#include "ui/settings_store.h"
#include "vm/reader_rows.h"

namespace pixmuta::ui {
namespace {

// Several names in the Open dialog fill the buffer with the folder and then each name.
constexpr DWORD kReferenceFlags =
    OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER;
constexpr std::size_t kChosenSize = 32768;

// The paths the dialog's buffer holds: one full path, or a folder and the names in it.
std::vector<std::filesystem::path> ChosenPaths(const wchar_t* buffer) {
  std::vector<std::filesystem::path> paths;
  const std::filesystem::path first(buffer);
  const wchar_t* name = buffer + std::wcslen(buffer) + 1;
  if (*name == L'\0') return {first};
  for (; *name != L'\0'; name += std::wcslen(name) + 1) paths.push_back(first / name);
  return paths;
}

}  // namespace

void ChooseReferenceImages() {
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  if (document.running) return;
  const std::wstring types = DialogFilter(OpenDialogTypes(image::WicDecoderExtensions()));
  std::vector<wchar_t> chosen(kChosenSize, L'\0');
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = App().frame;
  dialog.lpstrFilter = types.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = DWORD(chosen.size());
  dialog.Flags = kReferenceFlags;
  if (!GetOpenFileNameW(&dialog)) return;
  const HCURSOR remembered = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  for (const std::filesystem::path& path : ChosenPaths(chosen.data())) {
    if (document.others.size() >= std::size_t(vm::kMaxOtherImages)) {
      ShowErrorBox(App().frame, "参照画像は15枚までです");
      break;
    }
    image::OpenedImage opened = image::OpenImageFile(path);
    if (!opened.image) {
      ShowOpenFailure(opened.message, path, opened.problem);
      continue;
    }
    document.others.push_back(std::move(opened.image));
    view.otherNames.push_back(path.filename().wstring());
  }
  SetCursor(remembered);
  ShowReferenceImages();
}

void RemoveReferenceImage(int index) {
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  if (document.running || index < 0 || std::size_t(index) >= document.others.size()) return;
  document.others.erase(document.others.begin() + index);
  view.otherNames.erase(view.otherNames.begin() + index);
  ShowReferenceImages();
}

}  // namespace pixmuta::ui
