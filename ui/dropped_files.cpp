#include "ui/dropped_files.h"

#include <string>

#include "image/messages.h"
#include "resources/resource_ids.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"
#include "ui/logic/view_commands.h"
#include "ui/message_box.h"

namespace pixmuta::ui {
namespace {

constexpr UINT kCountFiles = 0xFFFFFFFF;

// The first dropped path; empty when the drop holds none.
std::wstring FirstDroppedPath(HDROP drop) {
  if (DragQueryFileW(drop, kCountFiles, nullptr, 0) == 0) return {};
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return {};
  // DragQueryFileW reports the length without the terminating null but writes one, so a
  // 10-character path needs 11; the resize below drops it again.
  std::wstring path(length + 1, L'\0');
  const UINT copied = DragQueryFileW(drop, 0, path.data(), length + 1);
  path.resize(copied);
  return path;
}

}  // namespace

void OpenDroppedFiles(HDROP drop) {
  const std::wstring path = FirstDroppedPath(drop);
  DragFinish(drop);
  ViewState* view = View();
  if (!view || path.empty()) return;
  if (IsViewCommandIgnored(IDM_OPEN, HasImage(*view), view->document.running.load(),
                           view->dragging)) {
    return;
  }
  // The path buffer holds 259 characters; a cut path would name another file.
  if (path.size() >= static_cast<std::size_t>(kPathSize)) {
    ShowErrorBox(App().frame, image::kCannotOpenMessage);
    return;
  }
  if (AskToSaveChanges() == SaveQuestionOutcome::kAbandon) return;
  SetViewPath(path.c_str());
  SendMessageW(App().view, WM_COMMAND, IDM_OPEN_PATH, 0);
}

}  // namespace pixmuta::ui
