#include "image/large_block.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pixmuta::image {

void ReserveLargeBlock(std::vector<std::uint8_t>& bytes, std::size_t count) {
  const bool fresh = count > bytes.capacity();
  if (!fresh) return;
  if (count >= kLargeBlockBytes && count <= SIZE_MAX - kLargeBlockSlack) count += kLargeBlockSlack;
  bytes.reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (count < kLargeBlockBytes) return;
  // The whole pages inside the room: advice is given a page at a time. Advice the system
  // refuses changes nothing but the speed, so its answer is not looked at.
  constexpr std::uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (start + count) & ~(kPage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

}  // namespace pixmuta::image
