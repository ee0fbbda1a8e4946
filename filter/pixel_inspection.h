#pragma once
// A look at one pixel of a filter: its inputs r, g and b, what the red, green and blue
// codes gave before clamping (or how they failed), and the filter's own variables after the
// last channel. Worked out on a machine of its own, copied from the one given, which is
// never written; the image is only read.

#include <array>
#include <atomic>
#include <vector>

#include "filter/document_state.h"
#include "filter/filter_codes.h"
#include "image/image_buffer.h"
#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::filter {

struct ChannelOutcome {
  bool succeeded = false;
  bool isText = false;  // the code gave a text; the run writes 0 for it
  double number = 0.0;  // the value before clamping, when succeeded and not a text
  char text[vm::kTextSize] = {};
  char message[vm::kErrorTextSize] = {};  // the failure's message; empty for a read outside
};

struct InspectedVariable {
  bool isText = false;
  char name[vm::kNameSize] = {};
  double number = 0.0;
  char text[vm::kTextSize] = {};
};

struct PixelInspection {
  int x = 0;
  int y = 0;
  int red = 0;
  int green = 0;
  int blue = 0;
  // Whether the pixel is in the selection the run filters; outside it nothing is evaluated.
  bool inSelection = false;
  // Whether the pixels of the selection before it were evaluated first, in the run's order,
  // because the codes carry values from pixel to pixel (or may, where a code failed).
  bool pixelsBefore = false;
  std::array<ChannelOutcome, kChannelCount> channels;
  // The numeric, then the string variables, each in the order of their tables: those the
  // codes name, other than the eleven the run assigns, and any other that the evaluation
  // created or left with another value than machine holds (define).
  std::vector<InspectedVariable> variables;
};

// Evaluates pixel (x, y) of source (y counted from the top) as RunFilter would on a copy of
// machine: width .. bottom for the selection's range, x, y, r, g and b for the pixel, the
// random state anew. When the codes are not pixel-independent (filter/pixel_independence.h),
// or are so only where nothing fails and a code of this pixel failed, the pixels of the
// range before it are evaluated first, in order, on the same copy, so that the values are
// those the run gives at this pixel. A cleared
// running ends an evaluation under way, which then fails with "実行を中止しました"; cleared
// before the pixel's own evaluation (among the pixels before it), all three fail so and no
// variable is told. false
// (out untouched) when (x, y) lies outside source.
// R, G and B with an image number, width(n) and height(n) read others as the run does.
bool InspectPixel(const FilterCodes& codes, const vm::Machine& machine,
                  const image::ImageBuffer& source, const image::SelectionRect& selection, int x,
                  int y, const std::atomic<bool>& running, PixelInspection& out,
                  const std::vector<SharedImage>& others = {});

// The same, with running cleared once limitMilliseconds have passed, so that a filter whose
// loops run long costs the caller no more than about that. false also when the thread that
// keeps the time cannot start.
bool InspectPixelWithin(const FilterCodes& codes, const vm::Machine& machine,
                        const image::ImageBuffer& source, const image::SelectionRect& selection,
                        int x, int y, int limitMilliseconds, PixelInspection& out,
                        const std::vector<SharedImage>& others = {});

}  // namespace pixmuta::filter
