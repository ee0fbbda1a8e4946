#include "filter/document_state.h"

#include <cstring>
#include <new>
#include <utility>

#include "filter/pixel_rows.h"
#include "image/messages.h"
#include "image/pixel_view.h"

namespace pixmuta::filter {

int DocumentState::imageW() const { return current ? image::ImageWidth(*current) : 0; }
int DocumentState::imageH() const { return current ? image::ImageHeight(*current) : 0; }
int DocumentState::stride() const { return current ? image::ImageStride(*current) : 0; }

const char* OpenDocumentImage(DocumentState& document, image::ImagePtr image) {
  if (!image) return image::kOutOfMemoryMessage;
  image::ImagePtr backup = image::DuplicateImage(*image);
  if (!backup) return image::kOutOfMemoryMessage;
  document.current = std::move(image);
  document.backup = std::move(backup);
  return nullptr;
}

const char* OpenDocumentImageToFilter(DocumentState& document, image::ImagePtr image,
                                      std::vector<std::uint8_t> room) {
  if (!image) return image::kOutOfMemoryMessage;
  if (room.capacity() < image->size()) room = std::vector<std::uint8_t>();
  if (!HasValidPixelRows(*image)) return OpenDocumentImage(document, std::move(image));
  // Everything but the pixel rows, which the run fills: headers, palette and what follows.
  image::ImagePtr backup;
  if (room.capacity() > 0) {
    backup.reset(new (std::nothrow) image::ImageBuffer);
    if (!backup) return image::kOutOfMemoryMessage;
    backup->bytes = std::move(room);
    backup->bytes.resize(image->size());  // within its room: nothing is allocated
  } else {
    backup = image::NewImage(image->size());
  }
  if (!backup) return image::kOutOfMemoryMessage;
  const image::PixelView rows = image::ViewPixels(*image);
  const std::size_t rowsStart = std::size_t(rows.StoredRows() - image->data());
  const std::size_t rowsEnd = rowsStart + rows.StoredSize();
  std::memcpy(backup->data(), image->data(), rowsStart);
  std::memcpy(backup->data() + rowsEnd, image->data() + rowsEnd, image->size() - rowsEnd);
  backup->corePalette = image->corePalette;
  document.current = std::move(image);
  document.backup = std::move(backup);
  return nullptr;
}

void CloseDocumentImage(DocumentState& document) {
  image::FreeImage(document.current);
  image::FreeImage(document.backup);
}

bool UndoFilter(DocumentState& document) {
  if (!document.current || !document.backup) return false;
  if (document.running.load()) return false;
  return CopyPixelRows(*document.backup, *document.current);
}

}  // namespace pixmuta::filter
