#pragma once
// The block form's lane steps are built twice where the compiler and the processor allow it
// (GCC on x86-64, outside Windows): for the x86-64 baseline that every such processor runs,
// and for x86-64-v3 (AVX2), whose wider vectors run the lane loops faster. The second build
// fuses no multiply with an add, so that every value is the baseline's to the bit. RunBlock
// takes the wide build once the processor is seen to have it; the Windows build, whose
// compiler does not keep the stack aligned for AVX, runs the baseline alone.

#include "vm/block_code.h"

namespace pixmuta::vm {

enum class LaneBuild { kBaseline, kWide };

// RunBlock as each build has it.
[[nodiscard]] bool RunBlockBaseline(const BlockCode& block, BlockWorkspace& work, int count,
                                    const PixelRows* rows);
[[nodiscard]] bool RunBlockWide(const BlockCode& block, BlockWorkspace& work, int count,
                                const PixelRows* rows);

// Whether the wide build is in this program and the processor runs it.
bool HasWideLanes();

// The build RunBlock takes, and a choice of it for the tests that hold the two against each
// other: false, with nothing changed, when the build asked for cannot run here. Not to be
// changed while a block runs.
LaneBuild CurrentLaneBuild();
bool UseLaneBuild(LaneBuild build);

}  // namespace pixmuta::vm
