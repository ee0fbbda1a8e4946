/*
 * Decides every output path before any file is filtered. PlanBatch first records where all the
 * inputs lie, then derives each output and compares places rather than path texts, so an output is
 * also checked against inputs that come later in the list.
 */
#include "cli/batch_plan.h"

#include <unordered_map>

#include "cli/cli_text.h"

namespace pixmuta::cli {

namespace fs = std::filesystem;

std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const char* extension, FilePlaces& places) {
  // The first INPUT at each place, and the INPUT whose output is at each place.
  std::unordered_map<std::string, std::size_t> inputAt;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // emplace keeps the first entry, so an input given twice is named by its first position.
    inputAt.emplace(places.PlaceOf(PathArgument(inputs[i])), i);
  }
  std::unordered_map<std::string, std::size_t> outputOf;

  const fs::path folder = PathArgument(dir);
  std::vector<BatchFile> files;
  files.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    BatchFile file;
    file.input = inputs[i];
    fs::path name = PathArgument(inputs[i]).filename();
    // Only the last extension is replaced: scan.v2.png becomes scan.v2.bmp for ".bmp".
    name.replace_extension(extension);
    file.output = (folder / name).u8string();
    const std::string place = places.PlaceOf(PathArgument(file.output));
    const auto input = inputAt.find(place);
    const auto earlier = outputOf.find(place);
    if (input != inputAt.end()) {
      file.refusal = "the output " + file.output + " would overwrite the input " +
                     inputs[input->second] + ", so it was not filtered";
    } else if (earlier != outputOf.end()) {
      file.refusal = "the output " + file.output + " is already the output of " +
                     inputs[earlier->second] + ", so it was not filtered";
    } else {
      // Only an accepted output claims its place. With a/x.bmp and b/x.png going to out/x.bmp, the
      // second is refused and names a/x.bmp.
      outputOf.emplace(place, i);
    }
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace pixmuta::cli
