#pragma once
// The images --with FILE adds to a filter as images 1, 2, ... in the order given: read as
// INPUT is, through the same codecs and limits, once for a single run, a whole batch or the
// --eval expressions, and only read after that.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "filter/document_state.h"

namespace pixmuta::cli {

// Adds the value of one --with; false, with a usage error on err, for '-' (standard input
// is INPUT's) or for more files than the filters can number.
bool AddWithFile(const std::string& value, std::vector<std::string>& files, std::ostream& err);

// Opens the files in order into images. false, with "pixmuta-cli: --with FILE: PROBLEM" on
// err, for the first that cannot be read; what reading one lost is told the same way
// unless quiet.
bool OpenWithImages(const std::vector<std::string>& files, bool quiet,
                    std::vector<filter::SharedImage>& images, std::ostream& err);

// false, with "pixmuta-cli: --with: WHAT reads image N, but ..." on err, when missing holds
// an image number that --with did not give (given files after image 0).
bool ImageNumberGiven(const std::optional<double>& missing, std::size_t given,
                      const std::string& what, std::ostream& err);

// The bytes the images hold, for a batch's memory budget.
std::uint64_t ImagesBytes(const std::vector<filter::SharedImage>& images);

}  // namespace pixmuta::cli
