#pragma once
// The preview of a filter: its result for the pixels of the selection that the view shows,
// computed from the current image into rows of the preview's own, on machines of its own.
// The document, its backup and the program's machine are never written.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "filter/document_state.h"
#include "filter/filter_codes.h"
#include "image/image_buffer.h"
#include "vm/machine.h"

namespace pixmuta::filter {

// What one preview computes. machine is a copy of the program's machine as it was when
// the preview was asked for (the codes were compiled on it); source is the current image,
// which must stay unchanged until the computation has ended.
struct PreviewJob {
  FilterCodes codes{};
  vm::Machine machine;
  const image::ImageBuffer* source = nullptr;
  std::vector<SharedImage> others;  // the images it reads as images 1, 2, ...
  image::SelectionRect selection;   // as the document holds it
  image::PixelRange visible;        // the image pixels the view shows
  int threads = 0;                  // as ResolveThreadCount takes it: 0 for one per core
  unsigned generation = 0;
};

// Computed pixels: full stored rows (the image's stride) from the area's bottom row up to its
// top row, of which columns area.left..area.right hold the filter's bytes. area is empty
// (hasArea false) when the selection and the visible pixels do not meet.
struct PreviewPixels {
  bool hasArea = false;
  bool whole = false;  // the whole selection, run in order, as a serial filter's preview is
  image::PixelRange area;
  int imageWidth = 0;
  int imageHeight = 0;
  int stride = 0;
  std::vector<std::uint8_t> rows;
  unsigned generation = 0;
};

// Whether the pixel (x, y), y counted from the top, is in out's area, and its blue byte
// (green +1, red +2) when it is.
const std::uint8_t* PreviewPixel(const PreviewPixels& pixels, int x, int y);

// Told by the computing thread; must not wait for the thread that starts and cancels.
class PreviewSink {
 public:
  virtual ~PreviewSink() = default;
  // A whole-selection preview's progress after each row, 0..100.
  virtual void PreviewProgress(int percent) = 0;
  // Every pixel of the job with this generation is computed.
  virtual void PreviewFinished(unsigned generation) = 0;
};

// Computes job into out. A filter whose pixels may be evaluated in any order has only its
// visible selected pixels computed, on up to job.threads threads; any other runs through the
// whole selection in order on one machine, as Run would, reporting its progress. false
// when running was found cleared before the last pixel (out's pixels are then incomplete).
// job.machine is the machine the serial computation uses and changes.
bool ComputePreview(PreviewJob& job, PreviewPixels& out, const std::atomic<bool>& running,
                    PreviewSink* sink);

// One computation at a time on a thread of its own, started and cancelled from one thread.
class PreviewRunner {
 public:
  explicit PreviewRunner(PreviewSink& sink) : sink_(sink) {}
  ~PreviewRunner() { Cancel(); }
  PreviewRunner(const PreviewRunner&) = delete;
  PreviewRunner& operator=(const PreviewRunner&) = delete;

  // Cancels the computation under way, then starts job. false when no thread could start.
  bool Start(std::unique_ptr<PreviewJob> job);
  // Ends the computation under way, if any, and waits for its thread.
  void Cancel();
  // When the computation of generation has finished (the sink was told so and nothing was
  // started since), waits for its thread and swaps its pixels into shown; else false.
  bool TakeFinished(unsigned generation, PreviewPixels& shown);
  bool Busy() const { return worker_.joinable(); }

 private:
  PreviewSink& sink_;
  std::unique_ptr<PreviewJob> job_;
  PreviewPixels working_;
  std::atomic<bool> running_{false};
  std::atomic<unsigned> finished_{0};
  std::thread worker_;
};

}  // namespace pixmuta::filter
