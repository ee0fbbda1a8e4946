// Reads the input as a filter library file: the list of names, then a load of the first and
// of the last name listed, and of a name that is not there.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filter/filter_library.h"
#include "fuzz_support.h"

using namespace pixmuta;

namespace {

void Load(const std::string& name, const std::filesystem::path& file) {
  char red[filter::kLinePieceSize], green[filter::kLinePieceSize], blue[filter::kLinePieceSize];
  std::memset(red, 'x', sizeof red);
  red[sizeof red - 1] = 0;
  std::strcpy(green, "g");
  std::strcpy(blue, "b");
  if (!filter::LoadFilter(name.c_str(), red, green, blue, file)) std::abort();
  // Each buffer still holds one terminated text.
  for (const char* text : {red, green, blue}) {
    if (!std::memchr(text, 0, filter::kLinePieceSize)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::WriteScratch("pixmuta.ini", data, size);
  std::vector<std::string> names;
  if (!filter::FillFilterList(names, file)) std::abort();
  if (!names.empty()) {
    Load(names.front(), file);
    Load(names.back(), file);
  }
  Load("no such filter", file);
  return 0;
}
