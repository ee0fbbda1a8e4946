#include "filter/row_prefetch.h"

#include <cstring>
#include <system_error>

#include "image/large_block.h"

namespace pixmuta::filter {

PrefetchedRows::PrefetchedRows(image::RowReader& reader, int rowsAhead)
    : reader_(reader), rowBytes_(3 * std::size_t(reader.Width())), rowsAhead_(rowsAhead) {
  for (Piece& piece : pieces_) {
    image::ReserveLargeBlock(piece.rows, rowBytes_ * std::size_t(rowsAhead_));
    piece.rows.resize(rowBytes_ * std::size_t(rowsAhead_));
  }
  try {
    thread_ = std::thread([this] { ReadPieces(); });
  } catch (const std::system_error&) {
  }
}

PrefetchedRows::~PrefetchedRows() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// Fills the pieces in turn, each once it has been taken, until the image or the file ends.
void PrefetchedRows::ReadPieces() {
  int left = reader_.Height();
  for (int next = 0; left > 0; next = 1 - next) {
    Piece& piece = pieces_[next];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !piece.ready; });
      if (stop_) return;
    }
    const int rows = std::min(rowsAhead_, left);
    const int count = reader_.ReadRows(piece.rows.data(), rowBytes_, rows);
    const bool failed = count < rows;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      piece.count = count;
      piece.failed = failed;
      piece.ready = true;
    }
    changed_.notify_all();
    if (failed) return;
    left -= rows;
  }
}

bool PrefetchedRows::ReadRow(std::uint8_t* row) {
  if (!thread_.joinable()) return reader_.ReadRow(row);
  Piece& piece = pieces_[taking_];
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return piece.ready; });
  }
  if (taken_ >= piece.count) return false;  // the reader failed here
  std::memcpy(row, piece.rows.data() + std::size_t(taken_) * rowBytes_, rowBytes_);
  if (++taken_ == piece.count && !piece.failed) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      piece.ready = false;
    }
    changed_.notify_all();
    taking_ = 1 - taking_;
    taken_ = 0;
  }
  return true;
}

DeferredRows::DeferredRows(image::RowWriter& writer, int width, int rowsAhead)
    : writer_(writer), rowBytes_(3 * std::size_t(width)), rowsAhead_(rowsAhead) {
  for (Piece& piece : pieces_) {
    image::ReserveLargeBlock(piece.rows, rowBytes_ * std::size_t(rowsAhead_));
    piece.rows.resize(rowBytes_ * std::size_t(rowsAhead_));
  }
  try {
    thread_ = std::thread([this] { WritePieces(); });
  } catch (const std::system_error&) {
    alone_ = true;
  }
}

DeferredRows::~DeferredRows() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// Writes each piece handed over, in turn, until stopped with none left.
void DeferredRows::WritePieces() {
  for (int next = 0;; next = 1 - next) {
    Piece& piece = pieces_[next];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || piece.queued; });
      if (!piece.queued) return;
    }
    std::string problem;
    const bool refused = !writer_.WriteRows(piece.rows.data(), rowBytes_, piece.count, problem);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      piece.queued = false;
      if (refused && !refused_) {
        refused_ = true;
        problem_ = problem;
      }
    }
    changed_.notify_all();
  }
}

bool DeferredRows::Refused(std::string& problem) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (refused_) problem = problem_;
  return refused_;
}

// Hands the piece to the thread once the thread is done with it.
void DeferredRows::Hand(int index) {
  Piece& piece = pieces_[index];
  {
    std::lock_guard<std::mutex> lock(mutex_);
    piece.queued = true;
  }
  changed_.notify_all();
  Piece& other = pieces_[1 - index];
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return !other.queued; });
  other.count = 0;
}

bool DeferredRows::WriteRow(const std::uint8_t* row, std::string& problem) {
  if (alone_) return writer_.WriteRow(row, problem);
  if (Refused(problem)) return false;
  Piece& piece = pieces_[filling_];
  std::memcpy(piece.rows.data() + std::size_t(piece.count) * rowBytes_, row, rowBytes_);
  if (++piece.count == rowsAhead_) {
    Hand(filling_);
    filling_ = 1 - filling_;
  }
  problem.clear();
  return true;
}

bool DeferredRows::Finish(std::string& problem) {
  if (!alone_) {
    if (pieces_[filling_].count > 0) Hand(filling_);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !pieces_[0].queued && !pieces_[1].queued; });
    if (refused_) {
      problem = problem_;
      return false;
    }
  }
  return writer_.Finish(problem);
}

}  // namespace pixmuta::filter
