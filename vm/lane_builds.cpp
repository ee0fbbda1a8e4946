#include "vm/lane_builds.h"

#include <atomic>

namespace pixmuta::vm {
namespace {

#if PIXMUTA_WIDE_LANES
bool ProcessorHasWideLanes() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("x86-64-v3");
}
#else
bool ProcessorHasWideLanes() { return false; }
#endif

const bool kWideLanesRun = ProcessorHasWideLanes();

std::atomic<LaneBuild>& Chosen() {
  static std::atomic<LaneBuild> chosen{kWideLanesRun ? LaneBuild::kWide : LaneBuild::kBaseline};
  return chosen;
}

}  // namespace

#if !PIXMUTA_WIDE_LANES
// Never called: the choice refuses the wide build where it is not built.
bool RunBlockWide(const BlockCode& block, BlockWorkspace& work, int count, const PixelRows* rows) {
  return RunBlockBaseline(block, work, count, rows);
}
#endif

bool HasWideLanes() { return kWideLanesRun; }

LaneBuild CurrentLaneBuild() { return Chosen().load(std::memory_order_relaxed); }

bool UseLaneBuild(LaneBuild build) {
  if (build == LaneBuild::kWide && !kWideLanesRun) return false;
  Chosen().store(build, std::memory_order_relaxed);
  return true;
}

bool RunBlock(const BlockCode& block, BlockWorkspace& work, int count, const PixelRows* rows) {
  if (CurrentLaneBuild() == LaneBuild::kWide) return RunBlockWide(block, work, count, rows);
  return RunBlockBaseline(block, work, count, rows);
}

}  // namespace pixmuta::vm
