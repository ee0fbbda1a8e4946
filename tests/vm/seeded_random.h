#pragma once
// A small random source that gives the same sequence for a seed on every platform (the
// standard distributions do not promise that, the engine does).

#include <cstdint>
#include <random>

namespace pixmuta::vm::test {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

  // 0 .. count - 1; count must be above 0.
  int Below(int count) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(count)); }
  // From .. to, both included.
  int Between(int from, int to) { return from + Below(to - from + 1); }
  bool Percent(int percent) { return Below(100) < percent; }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }

  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  std::mt19937 engine_;
};

}  // namespace pixmuta::vm::test
