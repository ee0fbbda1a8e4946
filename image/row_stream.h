#pragma once
// Images as a stream of rows, for a run that never holds the whole image: a reader gives a
// file's rows one at a time, top first, reading the file in pieces; a writer takes rows in
// the same order and hands its bytes on to a ByteSink as they are made. Each row is 3 x width
// bytes, blue, green, red for each pixel, as the rows of an ImageBuffer are.
//
// A format's reader checks what its whole-file decoder checks before the first row where
// it can (the header, the file's length against the samples it promises), so that a file
// it opens gives the same rows as DecodeImage. A writer makes the same bytes as EncodeImage
// for the rows it is given, and refuses at the first row the whole encoder would refuse for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_losses.h"

namespace pixmuta::image {

// What a BMP written from an image keeps besides its rows, as the ImageBuffer the whole-file
// road makes of the file holds it: the bytes before the rows (the headers, with bfSize and a
// positive biHeight, and whatever the block holds between them and bfOffBits) and those
// after the rows, up to bfSize.
struct BmpFrame {
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
  // The bytes that pad each row to a multiple of four, top row first, which the filter run
  // leaves as they are: those of the file's rows, gathered by its reader as it reads them;
  // none for a new image, whose padding is zero.
  const std::vector<std::uint8_t>* padding = nullptr;
};

// The frame of a new 24-bit image of that size, as NewImage24 makes its headers.
BmpFrame PlainBmpFrame(int width, int height);

class RowReader {
 public:
  virtual ~RowReader() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // What the 24 bits cannot keep of the file, as the whole-file decoder tells it.
  virtual ImageLosses Losses() const = 0;
  // The frame a BMP written from the image has; by default PlainBmpFrame's.
  virtual BmpFrame Frame() const { return PlainBmpFrame(Width(), Height()); }
  // Fills the next row. false when the file cannot give it (it ended, or a read failed);
  // no further row is read.
  virtual bool ReadRow(std::uint8_t* row) = 0;
  // Fills the next count rows, each rowBytes after the one before, as ReadRow of each in
  // turn does: the rows filled, count unless the file could not give one.
  virtual int ReadRows(std::uint8_t* rows, std::size_t rowBytes, int count) {
    for (int i = 0; i < count; ++i) {
      if (!ReadRow(rows + std::size_t(i) * rowBytes)) return i;
    }
    return count;
  }
  // After the last row: whether the file proved sound to its end, as the whole-file
  // decoder finds it (what follows the rows may still be damaged).
  virtual bool Finished() { return true; }
};

// Where an encoder's bytes go as they are made.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // false when the bytes cannot go out; the sink then takes nothing more.
  virtual bool Put(const std::uint8_t* bytes, std::size_t count) = 0;
  // The same at byte offset of the output, for a sink that can seek (a file); false, and
  // nothing taken, for one that cannot.
  virtual bool PutAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    (void)offset, (void)bytes, (void)count;
    return false;
  }
  // Whether PutAt can be used.
  virtual bool Seeks() const { return false; }
};

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Encodes the next row. false, with problem (UTF-8), when the format cannot hold it; the
  // writer then takes no more rows. Bytes the sink refuses are the sink's to tell: the
  // writer goes on encoding, so that a later row the format refuses is still found.
  virtual bool WriteRow(const std::uint8_t* row, std::string& problem) = 0;
  // Encodes the next count rows, each rowBytes after the one before, as WriteRow of each in
  // turn does, up to the first refused; a writer may hand their bytes on in fewer pieces.
  virtual bool WriteRows(const std::uint8_t* rows, std::size_t rowBytes, int count,
                         std::string& problem) {
    for (int i = 0; i < count; ++i) {
      if (!WriteRow(rows + std::size_t(i) * rowBytes, problem)) return false;
    }
    return true;
  }
  // After the last row: whatever the format puts after the rows. false as for WriteRow.
  virtual bool Finish(std::string& problem) = 0;
};

}  // namespace pixmuta::image
