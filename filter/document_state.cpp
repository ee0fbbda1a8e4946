/*
 * Opens, closes and undoes on a pair of equally sized images, the current one and its backup.
 * Opening creates the pair and closing releases it, while undo copies pixels between them and so
 * can be repeated.
 */
#include "filter/document_state.h"

#include <utility>

#include "filter/pixel_rows.h"
#include "image/messages.h"

namespace pixmuta::filter {

const char* OpenDocumentImage(DocumentState& document, image::ImagePtr image) {
  if (!image) return image::kOutOfMemoryMessage;
  // The copy is made before document is touched, so running out of memory leaves the previously
  // open image intact.
  image::ImagePtr backup = image::DuplicateImage(*image);
  if (!backup) return image::kOutOfMemoryMessage;
  // Geometry is read before the move below, which leaves image empty.
  document.imageW = image::ImageWidth(*image);
  document.imageH = image::ImageHeight(*image);
  document.stride = image::ImageStride(*image);
  document.current = std::move(image);
  document.backup = std::move(backup);
  return nullptr;
}

void CloseDocumentImage(DocumentState& document) {
  image::FreeImage(document.current);
  image::FreeImage(document.backup);
  document.imageW = 0;
  document.imageH = 0;
  document.stride = 0;
}

bool UndoFilter(DocumentState& document) {
  if (!document.current || !document.backup) return false;
  if (document.running.load() || document.dragging) return false;
  return CopyPixelRows(*document.backup, *document.current);
}

}  // namespace pixmuta::filter
