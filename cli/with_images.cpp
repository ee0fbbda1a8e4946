#include "cli/with_images.h"

#include <cstdio>

#include "cli/command_options.h"
#include "cli/failure_text.h"
#include "cli/image_input.h"
#include "vm/reader_rows.h"

namespace pixmuta::cli {

bool AddWithFile(const std::string& value, std::vector<std::string>& files, std::ostream& err) {
  if (value == kStandardStream) {
    ReportUsageError(err, "--with needs a file: standard input can only be INPUT");
    return false;
  }
  if (files.size() == std::size_t(vm::kMaxOtherImages)) {
    ReportUsageError(
        err, "--with may be given at most " + std::to_string(vm::kMaxOtherImages) + " times");
    return false;
  }
  files.push_back(value);
  return true;
}

bool OpenWithImages(const std::vector<std::string>& files, bool quiet,
                    std::vector<filter::SharedImage>& images, std::ostream& err) {
  images.clear();
  for (const std::string& file : files) {
    InputImage opened = OpenInputImage(file);
    if (!opened.image) {
      err << "pixmuta-cli: --with " << file << ": " << opened.failure.text << "\n";
      return false;
    }
    const std::string lost = LossNote(opened.losses);
    if (!quiet && !lost.empty()) err << "pixmuta-cli: --with " << file << ": " << lost << "\n";
    images.push_back(std::move(opened.image));
  }
  return true;
}

bool ImageNumberGiven(const std::optional<double>& missing, std::size_t given,
                      const std::string& what, std::ostream& err) {
  if (!missing) return true;
  char number[32];
  std::snprintf(number, sizeof number, "%g", *missing);
  err << "pixmuta-cli: --with: " << what << " reads image " << number << ", but ";
  if (given == 0) {
    err << "no image was given with --with\n";
  } else {
    err << "--with gave image" << (given == 1 ? " 1" : "s 1 to " + std::to_string(given))
        << " only\n";
  }
  return false;
}

std::uint64_t ImagesBytes(const std::vector<filter::SharedImage>& images) {
  std::uint64_t bytes = 0;
  for (const filter::SharedImage& image : images) bytes += image->bytes.size();
  return bytes;
}

}  // namespace pixmuta::cli
