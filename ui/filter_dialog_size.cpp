#include "ui/filter_dialog_size.h"

#include "ui/settings_store.h"

namespace pixmuta::ui {

std::optional<WindowSize> FilterDialogSize() { return AppSettings().filterDialogSize; }

void SetFilterDialogSize(std::optional<WindowSize> size) { AppSettings().filterDialogSize = size; }

}  // namespace pixmuta::ui
