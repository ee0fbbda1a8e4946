#include "filter/edit_history.h"

#include <algorithm>
#include <new>
#include <utility>

#include "filter/document_state.h"
#include "filter/pixel_rows.h"

namespace pixmuta::filter {
namespace {

constexpr std::size_t kBytesPerPixel = 3;

std::size_t RowBytes(const image::PixelRange& range) {
  return std::size_t(range.right - range.left + 1) * kBytesPerPixel;
}

bool RangeInside(const image::PixelRange& range, const image::ImageBuffer& image) {
  return HasValidPixelRows(image) && range.left >= 0 && range.top >= 0 &&
         range.left <= range.right && range.top <= range.bottom &&
         range.right < image::ImageWidth(image) && range.bottom < image::ImageHeight(image);
}

// The range's pixels of image, row after row from the top.
std::vector<std::uint8_t> CopyRange(const image::ImageBuffer& image,
                                    const image::PixelRange& range) {
  const std::size_t rowBytes = RowBytes(range);
  std::vector<std::uint8_t> pixels(rowBytes * std::size_t(range.bottom - range.top + 1));
  std::uint8_t* to = pixels.data();
  for (int y = range.top; y <= range.bottom; ++y, to += rowBytes) {
    const std::uint8_t* from = image.data() + image::PixelOffset(image, range.left, y);
    std::copy(from, from + rowBytes, to);
  }
  return pixels;
}

// The step's contents and the document's change places.
bool Exchange(HistoryStep& step, DocumentState& document) {
  if (step.image) {
    std::swap(step.image, document.current);
    std::swap(step.backup, document.backup);
    std::swap(step.path, document.path);
    std::swap(step.selection, document.selection);
    return true;
  }
  if (!document.current || !RangeInside(step.range, *document.current)) return false;
  const std::size_t rowBytes = RowBytes(step.range);
  if (step.pixels.size() != rowBytes * std::size_t(step.range.bottom - step.range.top + 1)) {
    return false;
  }
  std::uint8_t* kept = step.pixels.data();
  for (int y = step.range.top; y <= step.range.bottom; ++y, kept += rowBytes) {
    std::uint8_t* shown =
        document.current->data() + image::PixelOffset(*document.current, step.range.left, y);
    std::swap_ranges(shown, shown + rowBytes, kept);
  }
  return true;
}

}  // namespace

std::size_t HistoryStep::Bytes() const {
  std::size_t bytes = pixels.size();
  if (image) bytes += image->size();
  if (backup) bytes += backup->size();
  return bytes;
}

bool EditHistory::CanUndo(const DocumentState& document) const {
  if (document.running.load()) return false;
  return runStopped_ || runPending_ || !undo_.empty();
}

bool EditHistory::CanRedo(const DocumentState& document) const {
  if (document.running.load()) return false;
  return !runPending_ && !redo_.empty();
}

void EditHistory::SetBudget(std::size_t budget) {
  budget_ = budget;
  Trim();
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  runPending_ = false;
  runStopped_ = false;
}

void EditHistory::Settle(DocumentState& document) {
  if (document.running.load()) return;
  if (runStopped_) {
    runStopped_ = false;
    UndoFilter(document);
  }
  if (!runPending_) return;
  runPending_ = false;
  HistoryStep step;
  step.range = runRange_;
  if (!document.backup || !RangeInside(runRange_, *document.backup)) {
    Clear();  // nothing to take the old pixels from: the older steps no longer fit
    return;
  }
  try {
    step.pixels = CopyRange(*document.backup, runRange_);
  } catch (const std::bad_alloc&) {
    // The older steps would bring back a mixture without this one: they go, and then the
    // room they took is tried.
    Clear();
    try {
      step.pixels = CopyRange(*document.backup, runRange_);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  Push(std::move(step));
}

void EditHistory::RunStarted(const image::PixelRange& range) {
  runPending_ = true;
  runStopped_ = false;
  runRange_ = range;
}

void EditHistory::RunNotStarted() { runPending_ = false; }

void EditHistory::RunStopped() {
  runPending_ = false;
  runStopped_ = true;
}

void EditHistory::RecordImageChange(HistoryStep step) { Push(std::move(step)); }

bool EditHistory::Undo(DocumentState& document) {
  if (document.running.load()) return false;
  if (runStopped_) {
    runStopped_ = false;
    return UndoFilter(document);
  }
  Settle(document);
  if (undo_.empty()) return false;
  HistoryStep& step = undo_.back();
  const std::size_t before = step.Bytes();
  if (!Exchange(step, document)) return false;
  bytes_ = bytes_ - before + step.Bytes();
  redo_.push_back(std::move(step));
  undo_.pop_back();
  Trim();
  return true;
}

bool EditHistory::Redo(DocumentState& document) {
  if (document.running.load()) return false;
  Settle(document);
  if (redo_.empty()) return false;
  HistoryStep& step = redo_.back();
  const std::size_t before = step.Bytes();
  if (!Exchange(step, document)) return false;
  bytes_ = bytes_ - before + step.Bytes();
  undo_.push_back(std::move(step));
  redo_.pop_back();
  Trim();
  return true;
}

void EditHistory::Push(HistoryStep step) {
  for (const HistoryStep& dropped : redo_) bytes_ -= dropped.Bytes();
  redo_.clear();
  bytes_ += step.Bytes();
  undo_.push_back(std::move(step));
  Trim();
}

void EditHistory::Trim() {
  while (bytes_ > budget_ && undo_.size() + redo_.size() > 1) {
    std::deque<HistoryStep>& oldest = undo_.empty() ? redo_ : undo_;
    bytes_ -= oldest.front().Bytes();
    oldest.pop_front();
  }
}

}  // namespace pixmuta::filter
