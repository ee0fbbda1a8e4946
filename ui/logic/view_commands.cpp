#include "ui/logic/view_commands.h"

#include "resources/resource_ids.h"

namespace pixmuta::ui {

bool IsViewCommandIgnored(int command, bool hasImage, bool running, bool dragging) {
  if (command >= IDM_ZOOM_FIRST && command <= IDM_ZOOM_LAST) return !hasImage || dragging;
  // A recent file is opened as Open opens one.
  if (command >= IDM_RECENT_FIRST && command <= IDM_RECENT_LAST) return running || dragging;
  switch (command) {
    case IDM_APPLY_ZOOM: return !hasImage;
    case IDM_ZOOM_POPUP: return !hasImage || dragging;
    case IDM_OPEN_PATH: return false;
    case IDM_OPEN: return running || dragging;
    case IDM_SAVE:
    case IDM_SAVE_AS: return !hasImage || running;
    case IDM_FILTER: return false;
    case IDM_HISTOGRAM: return false;
    // The run reads the reference images.
    case IDM_OPEN_REFERENCES: return running || dragging;
    case IDM_UNDO: return !hasImage || running || dragging;
    case IDM_REDO: return !hasImage || running || dragging;
    case IDM_COPY: return !hasImage || running;
    case IDM_PASTE: return running || dragging;
    case IDM_SELECT_CURSOR: return false;
    case IDM_ZOOM_CURSOR: return false;
    case IDM_CLOSE: return running || dragging;
    case IDM_ZOOM_FIT:
    case IDM_ZOOM_IN:
    case IDM_ZOOM_OUT:
    case IDM_ZOOM_ACTUAL: return !hasImage || dragging;
    // The selection may change during a run: the run read it when it began.
    case IDM_SELECT_ALL:
    case IDM_SELECT_NONE: return !hasImage || dragging;
    default: return true;
  }
}

}  // namespace pixmuta::ui
