#include "filter/document_state.h"

#include "filter/pixel_rows.h"

namespace pixmuta::filter {

bool UndoFilter(DocumentState& document) {
  if (!document.current || !document.backup) return false;
  if (document.running.load() || document.dragging) return false;
  return CopyPixelRows(*document.backup, *document.current);
}

}  // namespace pixmuta::filter
