#pragma once
// What pixmuta-cli says about an image it read or wrote, each a line of UTF-8 to which the
// prefix and the file's name are added where it is printed. Why it could not be read,
// filtered or encoded: the system's message followed by the reason where it is known, or
// pixmuta-cli's own words. And the note on what reading an input lost of it: alpha laid on
// black or dropped, samples of more than 8 bits reduced to 8.

#include <ostream>
#include <string>

#include "image/image_losses.h"

namespace pixmuta::cli {

struct FailureText {
  std::string text;
  bool aboutOutput = false;  // the output could not be encoded, rather than the input read
};

// "pixmuta-cli: FILE: TEXT" on err, FILE being the input or the output as failure says.
void ReportFailure(std::ostream& err, const std::string& input, const std::string& output,
                   const FailureText& failure);

// "16-bit samples reduced to 8 bits; alpha composited on black" (UTF-8), what losses holds
// in that order; empty when nothing was lost.
std::string LossNote(const image::ImageLosses& losses);

}  // namespace pixmuta::cli
