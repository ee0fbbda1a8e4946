#include "cli/filter_list_order.h"

#include <algorithm>

#include "cli/text_encoding.h"

namespace pixmuta::cli {
namespace {

unsigned char FoldCase(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The bytes of a name with its single-byte capitals made small; the second byte of a
// double-byte character may look like a letter and is left as it is.
std::string FoldedKey(const std::string& name) {
  std::string key = name;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (IsShiftJisLeadByte(c)) {
      ++i;
    } else {
      key[i] = static_cast<char>(FoldCase(c));
    }
  }
  return key;
}

}  // namespace

void SortAsFilterList(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return FoldedKey(a) < FoldedKey(b);
  });
}

}  // namespace pixmuta::cli
