#pragma once
// The image forms of pixmuta-cli:
//   pixmuta-cli [-a EXPR] [-r EXPR] [-g EXPR] [-b EXPR] [--filter NAME] [--select X1,Y1,X2,Y2]
//               [--quiet] [--strict] [--format bmp|ppm|pgm|png|jpg|webp] [--quality N] [--threads
//               N] INPUT OUTPUT
//   pixmuta-cli [the same options] [--jobs N] [--memory SIZE] --output-dir DIR INPUT...
//   pixmuta-cli --histogram [--cumulative] [--levels] [--select X1,Y1,X2,Y2] INPUT
//   pixmuta-cli --inspect X,Y [-a EXPR] [-r EXPR] [-g EXPR] [-b EXPR] [--filter NAME]
//               [--select X1,Y1,X2,Y2] INPUT
//   pixmuta-cli --list-filters
//   pixmuta-cli --save-filter NAME [-a EXPR] [-r EXPR] [-g EXPR] [-b EXPR]

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/image_output.h"
#include "image/image_buffer.h"

namespace pixmuta::cli {

enum class ImageTask { kFilter, kBatch, kHistogram, kListFilters, kSaveFilter, kInspect };

struct ImageRequest {
  ImageTask task = ImageTask::kFilter;
  std::array<std::optional<std::string>, 3> expressions;  // -a, -r, -g, -b as given (UTF-8)
  std::optional<std::string> filterName;                  // --filter (UTF-8)
  std::string saveName;                                   // --save-filter (UTF-8)
  std::optional<image::SelectionRect> selection;
  bool quiet = false;
  bool strict = false;                 // --strict: a pixel that fails fails the image
  std::optional<std::string> library;  // --library (UTF-8)
  bool replace = false;                // --replace: --save-filter may replace a filter
  bool cumulative = false;
  bool levels = false;                   // --levels: the histogram's counts, level by level
  std::optional<ImageFormat> format;     // --format
  std::optional<int> quality;            // --quality: a JPEG output's, 1 to 100
  std::optional<std::string> outputDir;  // --output-dir (UTF-8): a batch
  int jobs = 0;                          // --jobs; 0 when not given
  int threads = 0;                       // --threads; 0 when not given
  std::uint64_t memory = 0;              // --memory in bytes; 0 when not given
  int inspectX = 0;                      // --inspect X,Y: the pixel to look at
  int inspectY = 0;
  std::vector<std::string> files;      // INPUT and OUTPUT, or the batch's INPUTs (UTF-8)
  std::vector<std::string> withFiles;  // --with, in order: images 1, 2, ... (UTF-8)
};

// false, with the problem reported on err as a usage error, for a command line that fits
// no image form.
bool ParseImageRequest(const CommandLine& line, ImageRequest& request, std::ostream& err);

// "X1,Y1,X2,Y2": four decimal integers.
bool ParseSelection(const std::string& text, image::SelectionRect& selection);

}  // namespace pixmuta::cli
