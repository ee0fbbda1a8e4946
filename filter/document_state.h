#pragma once
// The state of the open image: the current and the backup image, the selection and the
// flags. The image view owns one; the filter run, the filter dialog and the histogram read
// and write it.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "filter/edit_history.h"
#include "filter/run_failures.h"
#include "image/image_buffer.h"

namespace pixmuta::filter {

// An image that several documents or runs may read at once and none changes.
using SharedImage = std::shared_ptr<const image::ImageBuffer>;

struct DocumentState {
  image::ImagePtr current;  // shown, filtered, saved and copied; nullptr when no image is open
  image::ImagePtr backup;   // same geometry: the pixels before the last filter run
  std::filesystem::path path;
  image::SelectionRect selection;
  // Written by the filter worker as well as by the user-interface thread.
  std::atomic<bool> modified{false};
  std::atomic<bool> running{false};
  RunFailures* failures = nullptr;  // where a run tells its failed pixels; none by default
  EditHistory history;              // the changes Undo and Redo step through
  // The images a filter reads as images 1, 2, ... (R(x, y, n) and the like): valid 24-bit
  // images of any size, left unchanged while a run lasts.
  std::vector<SharedImage> others;

  // The current image's width, height and bytes per stored row, read from it: 0 when no
  // image is open.
  int imageW() const;
  int imageH() const;
  int stride() const;
};

// Opens image for filtering: takes it as the current image, with a backup copy of it.
// nullptr when done; image::kOutOfMemoryMessage, with the document left as it was, when
// image is nullptr or there is no room for the copy. The path, the selection and the flags
// are the caller's.
const char* OpenDocumentImage(DocumentState& document, image::ImagePtr image);

// As OpenDocumentImage, for a document whose first use is a filter run (pixmuta-cli): the
// backup gets the image's headers and geometry, and its pixel rows are left for the run, which
// copies the current rows into it as it starts; so the image is copied once, not twice. Until
// that run, Undo would restore rows that were never the image's. The backup is made in room
// when room can hold it (bytes that are no longer needed, such as the file the image was read
// from), else in a block of its own.
const char* OpenDocumentImageToFilter(DocumentState& document, image::ImagePtr image,
                                      std::vector<std::uint8_t> room = {});

// Releases the current and the backup image; width, height and stride become 0.
void CloseDocumentImage(DocumentState& document);

// Copies the backup's pixel rows over the current image: the restore of a stopped run. Refused
// (false, nothing copied) when no image is open, while a filter runs, or when the two images do not
// share one geometry. modified is left as it is. The view refuses Undo while a selection is
// dragged.
bool UndoFilter(DocumentState& document);

}  // namespace pixmuta::filter
