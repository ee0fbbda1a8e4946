#pragma once
// One row of a filter run: x, y, r, g and b assigned before each pixel, the three codes
// run and their bytes written. The serial run and each worker of a parallel run use it,
// each with the codes prepared once for its own machine.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "filter/filter_codes.h"
#include "filter/filter_pixel_reader.h"
#include "filter/run_variables.h"
#include "image/image_buffer.h"
#include "image/pixel_view.h"
#include "vm/block_code.h"
#include "vm/machine.h"
#include "vm/prepared_code.h"

namespace pixmuta::filter {

// The three codes prepared for one machine, and their block form, made on the first row
// for the run's variables.
struct PreparedCodes {
  std::array<vm::PreparedCode, kChannelCount> channels;
  bool blockMade = false;
  vm::BlockCode block;
  vm::BlockWorkspace blockWork;
};

// machine and codes must stay where they are while prepared is used.
void PrepareCodes(const FilterCodes& codes, vm::Machine& machine, PreparedCodes& prepared);

// Columns left .. right of row y, read from source and written to target (row y of each,
// counted from the top). false when running was found cleared before a pixel, or
// when it ended an evaluation of the pixel (the machine of the codes carries it, see
// vm/stop_request.h): the pixel is then left unwritten with the rest of the row. Straight-line
// numeric codes run a block of pixels at a time, and a block where some pixel leaves the block
// form's paths runs pixel by pixel; either way the image and the machine end as the pixel loop
// leaves them. running is looked at before each block, or each pixel when they run one by one.
// failedChannels, when given, gains bit c for each channel c whose evaluation failed in some
// pixel (a block that runs whole has no failures).
bool FilterRow(PreparedCodes& codes, int y, const image::PixelRange& range,
               const image::PixelView& source, const image::MutablePixelView& target,
               const RunVariables& vars, FilterPixelReader& reader,
               const std::atomic<bool>& running, std::uint8_t* failedChannels = nullptr);

}  // namespace pixmuta::filter
