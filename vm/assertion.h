#pragma once
// PIXMUTA_ASSERT(condition) states an invariant the code relies on. In a build with
// PIXMUTA_ASSERTIONS (the sanitizer builds) a condition that does not hold prints itself and
// its place to the standard error and aborts; in the others it is not evaluated at all, so
// it costs nothing in the executors' loops.

#if PIXMUTA_ASSERTIONS

#include <cstdio>
#include <cstdlib>

namespace pixmuta::vm {

[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace pixmuta::vm

#define PIXMUTA_ASSERT(condition)     \
  ((condition) ? static_cast<void>(0) \
               : ::pixmuta::vm::AssertionFailed(#condition, __FILE__, __LINE__))

#else

// Unevaluated, but still compiled: a condition naming what no longer exists fails the build.
#define PIXMUTA_ASSERT(condition) static_cast<void>(sizeof(!(condition)))

#endif
