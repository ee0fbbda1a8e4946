// The file commands of the image view: the open sequence, the open and save dialogs,
// Close, Undo and the save question. The write itself is image_view_save.cpp's.

#include <windows.h>

#include <commdlg.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "image/messages.h"
#include "image/open_image.h"
#include "image/wic_formats.h"
#include "resources/resource_ids.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"
#include "ui/logic/file_types.h"
#include "ui/logic/save_in_place.h"
#include "ui/logic/save_names.h"
#include "ui/message_box.h"
#include "ui/recent_menu.h"
#include "ui/save_dialog_hook.h"
#include "ui/settings_store.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_CREATEPROMPT;  // 0x2004
// Hide-read-only and overwrite-prompt (6), with the hook that makes the name follow the type.
constexpr DWORD kSaveFlags =
    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;

}  // namespace

// A filter string of the common dialogs: each entry's label and patterns ended by a NUL,
// then one more NUL.
std::wstring DialogFilter(const std::vector<FileTypeEntry>& entries) {
  std::wstring filter;
  for (const FileTypeEntry& entry : entries) {
    filter += WideFromSjis(entry.label.c_str());
    filter.push_back(L'\0');
    filter += WideFromSjis(entry.patterns.c_str());
    filter.push_back(L'\0');
  }
  return filter;
}

namespace {

OPENFILENAMEW FileDialog(const std::wstring& filter, DWORD flags) {
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = App().frame;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = View()->path;
  dialog.nMaxFile = kPathSize;
  dialog.lpstrDefExt = L"bmp";
  dialog.Flags = flags;
  return dialog;
}

// A path given on the command line may be relative to the start-up folder; given so, the
// save dialog would show its name in the folder it showed last, not in the file's own.
std::filesystem::path AbsolutePath(const wchar_t* path) {
  if (!*path) return {};
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::filesystem::path(path) : absolute;
}

// The folder a file dialog starts in when its name field names none; empty for the
// dialog's own choice.
std::wstring StartFolder(const std::string& kept) {
  std::error_code error;
  const std::wstring folder = WideFromUtf8(kept);
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return {};
  return folder;
}

// The folder of a file chosen in a dialog, for its next opening.
void KeepFolderOf(const wchar_t* chosen, std::string& kept) {
  const std::string folder = Utf8FromWide(AbsolutePath(chosen).parent_path().native());
  if (!IsStoredPath(folder) || folder == kept) return;
  kept = folder;
  SaveAppSettings();
}

// The image's size, as the document keeps it, in the geometry.
void TakeImageSize(ViewState& view) {
  view.geometry.hasImage = HasImage(view);
  view.geometry.imageW = view.document.imageW();
  view.geometry.imageH = view.document.imageH();
}

// The preview reads the image: it goes first.
void ReleaseImages(ViewState& view) {
  DropPreview();
  filter::CloseDocumentImage(view.document);
  TakeImageSize(view);
}

// Why a file gave no image, for the line under the message: the reader's own words when it
// has them, else what the file itself shows.
std::wstring OpenFailureReason(const std::filesystem::path& path, const std::string& problem) {
  if (!problem.empty()) {
    const int size = int(problem.size());
    std::wstring wide(
        std::size_t(MultiByteToWideChar(CP_UTF8, 0, problem.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, problem.data(), size, wide.data(), int(wide.size()));
    return wide;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return L"the file cannot be read";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return L"the file cannot be read";
  if (size == 0) return L"the file is empty";
  return L"its contents are damaged or not an image the program reads";
}

}  // namespace

// The error box of a failed open: the message, then the file's name and the reason.
void ShowOpenFailure(const char* message, const std::filesystem::path& path,
                     const std::string& problem) {
  const std::wstring text = WideFromSjis(message) + L"\n" + path.filename().wstring() + L": " +
                            OpenFailureReason(path, problem);
  MessageBoxW(App().frame, text.c_str(), kErrorCaption, MB_OK | MB_ICONWARNING);
}

namespace {

// The view lets go of the image it shows, before it takes another from a file.
void ReleaseForNewImage(ViewState& view) {
  ReleaseImages(view);
  view.document.history.Clear();
  view.document.modified = false;
  view.document.selection = {};
  ShowSelectedPart();
}

// What the view shows once an image was taken, or was not.
void ShowTakenImage(HWND window, ViewState& view) {
  TakeImageSize(view);
  if (HasImage(view)) {
    view.geometry.hPos = view.geometry.vPos = 0;
    view.geometry.zoomIndex = 4;
    SendMessageW(window, WM_COMMAND, IDM_APPLY_ZOOM, 0);
  }
  UpdateTitle();

  Relayout(window);
  RepaintView(window);
  RepaintHistogram();
}

}  // namespace

void OpenPath(HWND window) {
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  // The worker writes into the images while it runs.
  if (document.running) return;
  const HCURSOR remembered = SetCursor(LoadCursorW(nullptr, IDC_WAIT));

  // The new file is read first: when it gives no image, what was open stays, with its name.
  const std::filesystem::path path(view.path);
  image::OpenedImage opened = image::OpenImageFile(path);
  if (!opened.image) {
    const std::wstring& kept = document.path.native();
    if (kept.size() < kPathSize) {
      kept.copy(view.path, kPathSize - 1);
      view.path[kept.size()] = L'\0';
    }
    ShowOpenFailure(opened.message, path, opened.problem);
    SetCursor(remembered);
    return;
  }

  ReleaseForNewImage(view);
  // The dialogs change the current folder: a name given relative to it stays this file.
  document.path = AbsolutePath(view.path);
  view.fileFormat = opened.format;
  if (const char* message = filter::OpenDocumentImage(document, std::move(opened.image))) {
    CloseImage(window);
    ShowErrorBox(App().frame, message);
  } else {
    AddToRecentFiles(path);
  }
  ShowTakenImage(window, view);
  SetCursor(remembered);
}

void OpenMadeImage(HWND window, image::ImagePtr image) {
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  if (document.running) return;
  DropPreview();

  // The image it replaces becomes a step of the history, for Undo to bring back; with
  // nothing open it is as if a file was opened.
  filter::HistoryStep before;
  const bool replacing = HasImage(view);
  const bool wasModified = document.modified;
  if (replacing) {
    document.history.Settle(document);
    before.image = std::move(document.current);
    before.backup = std::move(document.backup);
    before.path = document.path;
    before.selection = document.selection;
  } else {
    ReleaseForNewImage(view);
  }
  document.path.clear();
  document.selection = {};

  if (const char* message = filter::OpenDocumentImage(document, std::move(image))) {
    // Nothing is lost: what was open stays.
    if (replacing) {
      document.current = std::move(before.image);
      document.backup = std::move(before.backup);
      document.path = before.path;
      document.selection = before.selection;
      document.modified = wasModified;
    }
    ShowErrorBox(App().frame, message);
    RepaintView(window);
    return;
  }
  // It exists nowhere else until it is saved.
  document.modified = true;
  if (replacing) document.history.RecordImageChange(std::move(before));
  view.path[0] = L'\0';
  view.fileFormat.reset();
  ShowTakenImage(window, view);
}

void ChooseAndOpen(HWND window) {
  if (AskToSaveChanges() == SaveQuestionOutcome::kAbandon) return;
  const std::wstring filter = DialogFilter(OpenDialogTypes(image::WicDecoderExtensions()));
  OPENFILENAMEW dialog = FileDialog(filter, kOpenFlags);
  const std::wstring folder = StartFolder(AppSettings().openFolder);
  if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
  if (!GetOpenFileNameW(&dialog)) return;
  KeepFolderOf(View()->path, AppSettings().openFolder);
  SendMessageW(window, WM_COMMAND, IDM_OPEN_PATH, 0);
}

bool SaveAs(HWND window) {
  (void)window;
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  if (!HasImage(view) || document.running) return false;
  const std::wstring filter = DialogFilter(SaveDialogTypes());
  // The name offered carries the extension of the type offered, never the open file's own
  // when the program cannot write that.
  const OfferedSave offered = OfferedSaveName(AbsolutePath(view.path));
  wchar_t name[kPathSize] = {};
  if (offered.name.native().size() < kPathSize) {
    offered.name.native().copy(name, kPathSize - 1);
  }
  const std::wstring extension = WideFromSjis(SaveExtensionOf(offered.entry).c_str());
  OPENFILENAMEW dialog = FileDialog(filter, kSaveFlags);
  dialog.lpstrFile = name;
  dialog.nFilterIndex = offered.entry;
  dialog.lpstrDefExt = extension.c_str();
  dialog.lpfnHook = SaveDialogHook;
  const std::wstring folder = StartFolder(AppSettings().saveFolder);
  if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
  if (!GetSaveFileNameW(&dialog)) return false;
  KeepFolderOf(name, AppSettings().saveFolder);

  // The hook has refused such names already, with the dialog open; this holds whatever the
  // dialog did.
  const SaveChoice choice = ChooseSave(std::filesystem::path(name), dialog.nFilterIndex);
  if (choice.refused) {
    ShowErrorBox(App().frame, image::kSaveFormatRefusedMessage);
    return false;
  }
  // The file is that name only once the image is written there.
  return SaveImage(choice.path, WrittenFormat(choice.format));
}

void CloseImage(HWND window) {
  ViewState& view = *View();
  filter::DocumentState& document = view.document;
  if (document.running || view.dragging) return;
  if (AskToSaveChanges() == SaveQuestionOutcome::kAbandon) return;
  ReleaseImages(view);
  document.history.Clear();
  view.path[0] = L'\0';
  document.path.clear();
  view.fileFormat.reset();
  document.modified = false;
  document.selection = {};
  ShowSelectedPart();
  UpdateTitle();
  Relayout(window);
  RepaintView(window);
  RepaintHistogram();
  UpdateWindow(window);
}

void ShowExchangedImage(HWND window) {
  ViewState& view = *View();
  const std::wstring& path = view.document.path.native();
  if (path.size() < kPathSize) {
    path.copy(view.path, kPathSize - 1);
    view.path[path.size()] = L'\0';
  }
  TakeImageSize(view);
  SendMessageW(window, WM_COMMAND, IDM_APPLY_ZOOM, 0);
  UpdateTitle();
  Relayout(window);
  RepaintView(window);
  RepaintHistogram();
}

SaveQuestionOutcome AskToSaveChanges() {
  ViewState* view = View();
  if (!view || !HasImage(*view) || !view->document.modified) return SaveQuestionOutcome::kNotAsked;
  const int answer = AskQuestion(App().frame, "現在の画像を保存しますか？", MB_YESNOCANCEL);
  switch (answer) {
    case IDYES:
      return SaveAs(App().view) ? SaveQuestionOutcome::kGoOn : SaveQuestionOutcome::kAbandon;
    case IDNO: view->document.modified = false; return SaveQuestionOutcome::kGoOn;
    default: return SaveQuestionOutcome::kAbandon;
  }
}

}  // namespace pixmuta::ui
