#include "ui/filter_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/filter_library.h"
#include "filter/filter_machine.h"
#include "filter/library_lock.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/dialog_placement.h"
#include "ui/edit_text.h"
#include "ui/filter_dialog_sizing.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"
#include "ui/logic/text_place.h"
#include "ui/memory_guard.h"
#include "ui/message_box.h"
#include "ui/name_dialog.h"
#include "ui/posting_windows.h"
#include "ui/settings_store.h"
#include "ui/status_bar.h"
#include "ui/ui_messages.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

constexpr std::size_t kExpressionBytes = filter::kExpressionSize - 1;
constexpr int kExpressionEdits[filter::kChannelCount] = {IDC_RED_EDIT, IDC_GREEN_EDIT,
                                                         IDC_BLUE_EDIT};
constexpr const char* kDefaultExpressions[filter::kChannelCount] = {"r", "g", "b"};

// The dialog's state. It lives as long as the program: the worker reads the codes until it
// has ended, which may be after the dialog's window is gone.
struct FilterDialogState {
  filter::ExpressionBuffers buffers{};
  filter::FilterCodes codes{};
  char message[filter::kCompileMessageSize] = {};
  // The names in the list, byte for byte as the library holds them; each list entry keeps
  // its index here, so a name whose bytes do not survive the trip through UTF-16 still loads.
  std::vector<std::string> names;
  // modified as it was when the run started, for a Stop that comes after the worker set it.
  bool modifiedBeforeRun = false;
  // The preview put a message about the expressions in the status bar.
  bool previewErrorShown = false;
};

FilterDialogState& FilterDialog() {
  static FilterDialogState state;
  return state;
}

// The drop-down list is made wide enough for its longest name, measured in the list's font,
// and never narrower than the box itself.
void WidenDroppedList(HWND list, const std::vector<std::wstring>& names) {
  RECT box = {};
  GetWindowRect(list, &box);
  int width = box.right - box.left;
  const HDC dc = GetDC(list);
  if (!dc) return;
  const HGDIOBJ font = HGDIOBJ(SendMessageW(list, WM_GETFONT, 0, 0));
  const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  // The item's margins, the list's border and room for its scroll bar.
  const int extra =
      2 * metrics.tmAveCharWidth + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  for (const std::wstring& name : names) {
    SIZE size = {};
    if (GetTextExtentPoint32W(dc, name.c_str(), int(name.size()), &size))
      width = std::max(width, int(size.cx) + extra);
  }
  if (oldFont) SelectObject(dc, oldFont);
  ReleaseDC(list, dc);
  SendMessageW(list, CB_SETDROPPEDWIDTH, WPARAM(width), 0);
}

void FillNameList(HWND dialog) {
  FilterDialogState& state = FilterDialog();
  {
    // Never between another program's look for a name and its last line.
    image::FileLock lock;
    filter::LockLibraryForReading(AppLibrary().path, lock);
    filter::FillFilterList(state.names, AppLibrary().path);
  }
  const HWND list = GetDlgItem(dialog, IDC_FILTER_LIST);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  std::vector<std::wstring> shown;
  for (std::size_t i = 0; i < state.names.size(); ++i) {
    shown.push_back(WideFromSjis(state.names[i].c_str()));
    const LRESULT index =
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.back().c_str()));
    if (index >= 0) SendMessageW(list, CB_SETITEMDATA, WPARAM(index), LPARAM(i));
  }
  WidenDroppedList(list, shown);
}

// "1: name.png", one line for each reference image, in the order of their numbers; the
// selection stays on the line it was on, or the last one.
void FillReferenceList(HWND dialog) {
  const HWND list = GetDlgItem(dialog, IDC_REFERENCE_LIST);
  if (!list) return;
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  const ViewState* view = View();
  if (!view) return;
  for (std::size_t i = 0; i < view->otherNames.size(); ++i) {
    const std::wstring line = std::to_wstring(i + 1) + L": " + view->otherNames[i];
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  const LRESULT count = LRESULT(view->otherNames.size());
  if (count > 0) {
    SendMessageW(list, LB_SETCURSEL, WPARAM(selected < 0 ? 0 : std::min(selected, count - 1)), 0);
  }
}

void SetEditsFromBuffers(HWND dialog) {
  for (int c = 0; c < filter::kChannelCount; ++c)
    SetDlgItemTextSjis(dialog, kExpressionEdits[c], FilterDialog().buffers[c]);
}

void SetDefaultExpressions(HWND dialog) {
  for (int c = 0; c < filter::kChannelCount; ++c)
    SetDlgItemTextSjis(dialog, kExpressionEdits[c], kDefaultExpressions[c]);
}

// The three edits, each cut to 299 bytes. Nothing, after a message (in a box, or in the
// status bar for the preview), when one holds a character that Shift-JIS cannot spell.
std::optional<std::array<std::string, filter::kChannelCount>> ReadExpressions(
    HWND dialog, bool inStatusBar = false) {
  std::array<std::string, filter::kChannelCount> texts;
  for (int c = 0; c < filter::kChannelCount; ++c) {
    std::optional<std::string> text = EditTextSjis(dialog, kExpressionEdits[c], kExpressionBytes);
    if (!text) {
      char message[64];
      std::snprintf(message, sizeof message, "式%d：Shift-JIS で表せない文字が含まれています",
                    c + 1);
      if (inStatusBar) {
        SetStatusText(message);
        FilterDialog().previewErrorShown = true;
      } else {
        ShowErrorBox(dialog, message);
      }
      return std::nullopt;
    }
    texts[c] = std::move(*text);
  }
  return texts;
}

// Selects the part of the channel's text that a compile error names.
void SelectErrorPlace(HWND dialog, const std::string& text, const filter::CompileFailure& failure) {
  const HWND edit = GetDlgItem(dialog, kExpressionEdits[failure.channel]);
  const CharacterSpan span = CharactersOfBytes(text.c_str(), failure.offset, failure.length);
  SendMessageW(edit, EM_SETSEL, WPARAM(span.first), LPARAM(span.end));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

// After Run's message box: the channel's edit takes the focus with the part selected.
void FocusErrorPlace(HWND dialog, const std::array<std::string, filter::kChannelCount>& texts,
                     const filter::CompileFailure& failure) {
  if (failure.channel < 0 || failure.channel >= filter::kChannelCount) return;
  SendMessageW(dialog, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog, kExpressionEdits[failure.channel])),
               TRUE);
  SelectErrorPlace(dialog, texts[std::size_t(failure.channel)], failure);
}

// The pause after the last change has passed: a compile error goes to the status bar and,
// unless the user is typing in that edit (a key would replace the selection), the edit
// selects the part it names.
void OnPreviewTimer(HWND dialog) {
  if (!PreviewPauseEnded()) return;
  const auto texts = ReadExpressions(dialog, true);
  if (!texts) {
    DropPreview();
    return;
  }
  filter::CompileFailure failure;
  char message[filter::kCompileMessageSize] = {};
  if (StartPreview(*texts, failure, message)) {
    // All three compile now: the message about the old texts goes.
    if (FilterDialog().previewErrorShown) SetStatusText("");
    FilterDialog().previewErrorShown = false;
    return;
  }
  if (failure.channel < 0) return;
  SetStatusText(message);
  FilterDialog().previewErrorShown = true;
  const HWND edit = GetDlgItem(dialog, kExpressionEdits[failure.channel]);
  if (GetFocus() != edit) SelectErrorPlace(dialog, (*texts)[failure.channel], failure);
}

bool ImageOpen() {
  const filter::DocumentState* document = ViewDocument();
  return document && document->current && ViewRunner();
}

INT_PTR OnInitDialog(HWND dialog) {
  SetPreviewDialog(dialog);
  FilterDialogState& state = FilterDialog();
  for (char* buffer : state.buffers) buffer[0] = '\0';
  FillNameList(dialog);
  FillReferenceList(dialog);
  SetDefaultExpressions(dialog);
  filter::ReadyForFilters(AppMachine());
  // The box as the user last left it.
  CheckDlgButton(dialog, IDC_PREVIEW, AppSettings().preview ? BST_CHECKED : BST_UNCHECKED);
  SetPreviewEnabled(AppSettings().preview);
  PrepareFilterDialogSizing(dialog);
  SetFocus(GetDlgItem(dialog, IDC_RED_EDIT));
  return FALSE;
}

void OnRun(HWND dialog) {
  if (!ImageOpen() || ViewDocument()->running.load()) return;
  // The run writes the image the preview reads, and shows its own result.
  DropPreview();
  const auto texts = ReadExpressions(dialog);
  if (!texts) return;
  FilterDialogState& state = FilterDialog();
  const std::array<const char*, filter::kChannelCount> pointers = {
      (*texts)[0].c_str(), (*texts)[1].c_str(), (*texts)[2].c_str()};
  filter::CompileFailure failure;
  if (!filter::CompileFilter(AppMachine(), pointers, state.codes, state.message, failure)) {
    ShowErrorBox(dialog, state.message);
    FocusErrorPlace(dialog, *texts, failure);
    return;
  }
  state.modifiedBeforeRun = ViewDocument()->modified.load();
  // The run's own texts take the status bar from here.
  state.previewErrorShown = false;
  ViewRunner()->Start(state.codes);
  UpdateUndoButton();  // nothing to undo while it runs
}

void OnStop() {
  if (!ImageOpen() || !ViewDocument()->running.load()) return;
  // Waits for the worker's last write, so the Undo below restores every pixel of the run.
  // A run that ended by itself meanwhile is finished work and stays.
  if (!ViewRunner()->Stop()) return;
  ViewDocument()->modified.store(FilterDialog().modifiedBeforeRun);
  PostMessageW(App().view, WM_COMMAND, MAKEWPARAM(IDM_UNDO, 0), 0);
  // The worker's last progress texts may still wait for the frame; show them first, so the
  // empty text is the one that stays.
  AppPostingWindows().ShowPostedTexts();
  SetStatusText("");
}

void OnNameChosen(HWND dialog) {
  const HWND list = GetDlgItem(dialog, IDC_FILTER_LIST);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  FilterDialogState& state = FilterDialog();
  const LRESULT item = SendMessageW(list, CB_GETITEMDATA, WPARAM(index), 0);
  if (item >= 0 && std::size_t(item) < state.names.size()) {
    const std::string& name = state.names[std::size_t(item)];
    image::FileLock lock;
    filter::LockLibraryForReading(AppLibrary().path, lock);
    filter::LoadFilter(name.c_str(), state.buffers[0], state.buffers[1], state.buffers[2],
                       AppLibrary().path);
  }
  SetEditsFromBuffers(dialog);
}

void OnSave(HWND dialog) {
  FilterName name = {};
  if (!RunNameDialog(App().instance, dialog, name)) return;
  const auto texts = ReadExpressions(dialog);
  if (!texts) return;
  FilterDialogState& state = FilterDialog();
  for (int c = 0; c < filter::kChannelCount; ++c)
    filter::CutExpression((*texts)[c].c_str(), state.buffers[c]);
  // A shipped library is copied to the user's place first. pixmuta-cli may be saving into
  // the same library: the filter goes in while no other save is under way. A filter that is
  // not saved is told rather than lost without a word.
  std::error_code error;
  image::FileLock lock;
  image::LockResult locked = image::LockResult::kNoLockFile;
  bool saved = false;
  if (filter::MakeReadyForSave(AppLibrary(), error)) {
    locked = filter::LockLibraryForSaving(AppLibrary().saveTo, lock);
    saved = locked == image::LockResult::kHeld &&
            filter::AppendFilter(name, state.buffers[0], state.buffers[1], state.buffers[2],
                                 AppLibrary().saveTo);
  }
  lock.Release();
  if (!saved) {
    ShowErrorBox(
        dialog, locked == image::LockResult::kTimedOut
                    ? "フィルターを保存できませんでした：ほかのプログラムがライブラリを使っています"
                    : "フィルターを保存できませんでした");
  }
  FillNameList(dialog);
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDC_RED_EDIT:
    case IDC_GREEN_EDIT:
    case IDC_BLUE_EDIT:
      if (HIWORD(wParam) == EN_CHANGE) PreviewChanged(PreviewChange::kExpression);
      break;
    case IDC_PREVIEW:
      if (HIWORD(wParam) == BN_CLICKED) {
        const bool on = IsDlgButtonChecked(dialog, IDC_PREVIEW) == BST_CHECKED;
        AppSettings().preview = on;
        SetPreviewEnabled(on);
      }
      break;
    case IDOK: OnRun(dialog); break;
    case IDC_STOP: OnStop(); break;
    case IDC_DEFAULT: SetDefaultExpressions(dialog); break;
    case IDC_FILTER_LIST:
      if (HIWORD(wParam) == CBN_SELCHANGE) OnNameChosen(dialog);
      break;
    case IDC_SAVE: OnSave(dialog); break;
    case IDC_REMOVE_REFERENCE:
      RemoveReferenceImage(
          int(SendDlgItemMessageW(dialog, IDC_REFERENCE_LIST, LB_GETCURSEL, 0, 0)));
      break;
    case IDCANCEL:
      DropPreview();
      ShowWindow(dialog, SW_HIDE);
      break;
    default: break;
  }
  return TRUE;
}

INT_PTR FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    case WM_TIMER:
      if (wParam == kPreviewTimer) OnPreviewTimer(dialog);
      return TRUE;
    case kPreviewFinishedMessage: OnPreviewFinished(unsigned(wParam)); return TRUE;
    case WM_SHOWWINDOW:
      // Hidden, it drops the preview; shown again with the box on, it computes one anew.
      if (wParam) {
        PreviewChanged(PreviewChange::kView);
      } else {
        DropPreview();
      }
      return FALSE;
    case WM_WINDOWPOSCHANGING:
      PlaceModelessDialog(dialog, ModelessDialog::kFilter, *reinterpret_cast<WINDOWPOS*>(lParam));
      return FALSE;
    case WM_SIZE: OnFilterDialogSize(dialog, wParam); return FALSE;
    case WM_GETMINMAXINFO:
      LimitFilterDialogSize(dialog, *reinterpret_cast<MINMAXINFO*>(lParam));
      return FALSE;
    case WM_DESTROY:
      KeepModelessPlace(dialog, AppSettings().filterDialog);
      EndFilterDialogSizing(dialog);
      ForgetModelessPlace(dialog);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

HWND CreateFilterDialog(HINSTANCE instance, HWND owner) {
  const HWND dialog =
      CreateDialogParamW(instance, L"DLG_FILTER", owner, GuardedDialogProc<FilterDialogProc>, 0);
  if (dialog && AppSettings().filterDialog)
    RestoreModelessPlace(dialog, *AppSettings().filterDialog);
  return dialog;
}

void ShowReferenceImages() {
  const HWND dialog = App().filterDialog;
  if (!dialog) return;
  FillReferenceList(dialog);
  PreviewChanged(PreviewChange::kExpression);
}

}  // namespace pixmuta::ui
