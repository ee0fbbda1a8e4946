#pragma once
// pixmuta-cli [-r EXPR] [-g EXPR] [-b EXPR] [--filter NAME] [--select X1,Y1,X2,Y2]
//             [--format bmp|ppm|pgm|png|webp] [--jobs N] [--memory SIZE] --output-dir DIR INPUT...

#include <ostream>

#include "cli/image_request.h"

namespace pixmuta::cli {

// Compiles the filter once and filters every INPUT into DIR (made when missing) under its
// own name with the extension of the format (BMP unless --format says otherwise), N files
// at a time (the number of cores when --jobs is not given), each filtered on its job's own
// thread, as far as the batch's memory budget (--memory, else a share of the memory
// available) lets them: each file's need is told from its header and reserved before it is
// opened (see MemoryBudget). An output that would land on an INPUT of the batch, or on the output
// of an earlier INPUT, is refused for that file. Each failure is reported with its file's name and
// the others go on; kExitFailed when any failed.
int RunBatchCommand(const ImageRequest& request, std::ostream& err);

}  // namespace pixmuta::cli
