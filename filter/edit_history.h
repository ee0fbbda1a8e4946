#pragma once
// The changes of the open image that Undo takes back and Redo makes again, newest last. A
// step keeps only what the image does not hold now: the old pixels of the rectangle a filter
// run wrote, or the whole image a paste replaced. Undo and Redo exchange a step's contents
// with the image's, so one step serves both ways. The steps are bounded by the bytes they
// hold; the oldest go first, and the newest one stays whatever its size.
//
// A filter run becomes a step only once it has ended by itself: until then its old pixels
// are the backup's (the run copies them there as it starts), and a stopped run never becomes
// one. The Undo that Stop posts restores the backup instead, leaving the steps as they were.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <vector>

#include "image/image_buffer.h"

namespace pixmuta::filter {

struct DocumentState;

// What the history may hold unless told otherwise: 512 MiB of earlier pixels.
constexpr std::size_t kDefaultHistoryBytes = std::size_t{512} << 20;

struct HistoryStep {
  // A change of the pixels of range: their bytes, blue, green, red, row after row from the top.
  image::PixelRange range;
  std::vector<std::uint8_t> pixels;
  // A change of the whole image (image set): the other image with its backup, its path and
  // its selection.
  image::ImagePtr image;
  image::ImagePtr backup;
  std::filesystem::path path;
  image::SelectionRect selection;

  std::size_t Bytes() const;
};

class EditHistory {
 public:
  explicit EditHistory(std::size_t budget = kDefaultHistoryBytes) : budget_(budget) {}

  // Whether Undo or Redo has something to do: a step, a finished run not yet a step, or the
  // restore of a stopped run. Both are false while a run is in progress.
  bool CanUndo(const DocumentState& document) const;
  bool CanRedo(const DocumentState& document) const;

  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  // A new bound; the oldest steps go at once until the rest fit, or one is left.
  void SetBudget(std::size_t budget);

  // Forgets every step (a file opened, the image closed).
  void Clear();

  // Before anything changes the image, on the user-interface thread with no run in
  // progress: a finished run becomes a step, while the backup still holds its old pixels,
  // and the restore a stopped run still owes is done.
  void Settle(DocumentState& document);

  // The filter run's part, on the user-interface thread: a run over range has started
  // (after Settle), could not start after all, or was stopped. After a stop the next Undo
  // restores the backup and is no step.
  void RunStarted(const image::PixelRange& range);
  void RunNotStarted();
  void RunStopped();

  // A change that replaced the whole image, after Settle: step holds the image as it was
  // (image set). It goes on top, every Redo step goes, then the oldest while over the bound.
  void RecordImageChange(HistoryStep step);

  // The newest change taken back, or the latest one taken back made again; false (nothing
  // done) while a run is in progress or when there is none. A step of the whole image puts
  // its image, backup, path and selection in place of the document's. modified is left as
  // it is.
  bool Undo(DocumentState& document);
  bool Redo(DocumentState& document);

 private:
  void Push(HistoryStep step);
  void Trim();

  std::deque<HistoryStep> undo_;  // newest at the back
  std::deque<HistoryStep> redo_;  // the next to redo at the back
  std::size_t budget_;
  std::size_t bytes_ = 0;
  bool runPending_ = false;  // a run started and has not become a step yet
  bool runStopped_ = false;  // a stopped run whose restore waits for Undo
  image::PixelRange runRange_;
};

}  // namespace pixmuta::filter
