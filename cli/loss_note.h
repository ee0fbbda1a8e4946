#pragma once
// The note pixmuta-cli prints when reading an input lost something of it: alpha laid on
// black or dropped, samples of more than 8 bits reduced to 8.

#include <string>

#include "image/image_losses.h"

namespace pixmuta::cli {

// "16-bit samples reduced to 8 bits; alpha composited on black" (UTF-8), what losses holds
// in that order; empty when nothing was lost.
std::string LossNote(const image::ImageLosses& losses);

}  // namespace pixmuta::cli
