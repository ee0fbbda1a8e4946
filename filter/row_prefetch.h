#pragma once
// Reading and writing rows on threads of their own, beside the filter run: a reader that
// gets the next rows ready while the run evaluates the rows before them, and a writer that
// encodes and writes the rows evaluated while the run goes on. Each hands over the same rows,
// in the same order, as the reader or writer it stands for, and tells the same failures,
// only later: a refused row is told at the next row or at Finish.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "image/row_stream.h"

namespace pixmuta::filter {

class PrefetchedRows final : public image::RowReader {
 public:
  // rowsAhead: how many rows each piece read ahead holds. Starts the reading thread; when
  // no thread can be started, rows are read as they are asked for.
  PrefetchedRows(image::RowReader& reader, int rowsAhead);
  ~PrefetchedRows() override;  // stops the reading thread
  PrefetchedRows(const PrefetchedRows&) = delete;
  PrefetchedRows& operator=(const PrefetchedRows&) = delete;

  int Width() const override { return reader_.Width(); }
  int Height() const override { return reader_.Height(); }
  image::ImageLosses Losses() const override { return reader_.Losses(); }
  image::BmpFrame Frame() const override { return reader_.Frame(); }
  bool ReadRow(std::uint8_t* row) override;
  bool Finished() override { return reader_.Finished(); }

 private:
  struct Piece {
    std::vector<std::uint8_t> rows;
    int count = 0;        // rows read into it
    bool ready = false;   // filled, not yet taken
    bool failed = false;  // the reader failed after count rows
  };
  void ReadPieces();

  image::RowReader& reader_;
  std::size_t rowBytes_;
  int rowsAhead_;
  Piece pieces_[2];
  int taking_ = 0;  // the piece rows are taken from
  int taken_ = 0;   // rows taken from it
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

class DeferredRows final : public image::RowWriter {
 public:
  DeferredRows(image::RowWriter& writer, int width, int rowsAhead);
  ~DeferredRows() override;  // waits for the rows handed over, then stops the thread
  DeferredRows(const DeferredRows&) = delete;
  DeferredRows& operator=(const DeferredRows&) = delete;

  bool WriteRow(const std::uint8_t* row, std::string& problem) override;
  bool Finish(std::string& problem) override;

 private:
  struct Piece {
    std::vector<std::uint8_t> rows;
    int count = 0;
    bool queued = false;  // handed to the thread, not yet written
  };
  void Hand(int piece);
  void WritePieces();
  bool Refused(std::string& problem);

  image::RowWriter& writer_;
  std::size_t rowBytes_;
  int rowsAhead_;
  Piece pieces_[2];
  int filling_ = 0;
  bool refused_ = false;
  std::string problem_;
  bool stop_ = false;
  bool alone_ = false;  // no thread: rows are written as they come
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace pixmuta::filter
