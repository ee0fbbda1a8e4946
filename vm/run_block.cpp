// Applying lane steps to a block of pixels. A step whose fast path holds only for some
// operands (sums and differences up to 1e18, factors up to 1e9, divisors from 1, positions
// inside the image, plain powers) first makes sure every pixel's operands are such, and a
// pixel outside stops the block. The range of each lane's values is followed from step to
// step, so that most of those checks are settled once per block rather than per pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "vm/assertion.h"
#include "vm/block_code.h"
#include "vm/checked_arith.h"
#include "vm/error_text.h"
#include "vm/extreme_value.h"
#include "vm/fast_arith.h"
#include "vm/lane_builds.h"
#include "vm/math_value.h"
#include "vm/plain_power.h"
#include "vm/stop_request.h"

// Built twice (lane_builds.h): in run_block_wide.cpp for x86-64-v3 from here on, so that what
// the headers above define stays the baseline's wherever the linker takes it from.
#ifdef PIXMUTA_WIDE_LANE_BUILD
#pragma GCC target("arch=x86-64-v3")
#define PIXMUTA_RUN_BLOCK RunBlockWide
#else
#define PIXMUTA_RUN_BLOCK RunBlockBaseline
#endif

namespace pixmuta::vm {
namespace {

inline double Truth(bool holds) { return holds ? 1.0 : 0.0; }

template <typename Op>
inline void Unary(const double* a, double* out, int n, Op op) {
  for (int i = 0; i < n; ++i) out[i] = op(a[i]);
}

template <typename Op>
inline void Binary(const double* a, const double* b, double* out, int n, Op op) {
  for (int i = 0; i < n; ++i) out[i] = op(a[i], b[i]);
}

const LaneRange kUnknown{false, 0.0, 0.0};

// Whole numbers up to this size add and subtract exactly.
constexpr double kExactWhole = 1e15;

LaneRange Exactly(double lo, double hi) {
  if (!(std::isfinite(lo) && std::isfinite(hi) && lo <= hi)) return kUnknown;
  return LaneRange{true, lo, hi};
}

// The range of a lane's first n values: unknown when one is NaN or infinite.
LaneRange Scan(const double* v, int n) {
  double lo = v[0];
  double hi = v[0];
  std::uint64_t odd = 0;
  for (int i = 0; i < n; ++i) {
    const double value = v[i];
    odd |= std::isfinite(value) ? 0 : 1;
    lo = value < lo ? value : lo;
    hi = value > hi ? value : hi;
  }
  return odd != 0 ? kUnknown : Exactly(lo, hi);
}

// Rounding is monotone, so the extremes of a sum, difference, product or quotient of values
// in two ranges are among the results at the corners.
template <typename Op>
LaneRange Corners(const LaneRange& a, const LaneRange& b, Op op) {
  if (!a.known || !b.known) return kUnknown;
  const double c[4] = {op(a.lo, b.lo), op(a.lo, b.hi), op(a.hi, b.lo), op(a.hi, b.hi)};
  return Exactly(*std::min_element(c, c + 4), *std::max_element(c, c + 4));
}

bool Within(const LaneRange& r, double limit) { return r.known && r.lo >= -limit && r.hi <= limit; }

// The range of a lane, scanned when it is not known yet.
const LaneRange& RangeOf(BlockWorkspace& work, int lane, int n) {
  LaneRange& r = work.ranges[lane];
  if (!r.known) r = Scan(work.lanes[lane], n);
  return r;
}

// The same, scanned again when a range followed from step to step has grown wider than
// limit: through a loop's passes the ranges of its values widen far beyond the values.
const LaneRange& RangeWithin(BlockWorkspace& work, int lane, int n, double limit) {
  LaneRange& r = work.ranges[lane];
  if (!r.known || !Within(r, limit)) r = Scan(work.lanes[lane], n);
  return r;
}

// Whether a lane of whole numbers in order stays so after the step: offset by a whole
// constant, or passed through a max or min whose other operand never beats it. The result's
// range is then still its first and last value.
bool StaysAscending(LaneOp op, const LaneRange& a, const LaneRange& b) {
  const auto whole = [](const LaneRange& r) {
    return r.known && r.lo == r.hi && r.lo == std::floor(r.lo) && std::fabs(r.lo) <= kExactWhole;
  };
  const auto exact = [](const LaneRange& r) {
    return std::fabs(r.lo) <= kExactWhole && std::fabs(r.hi) <= kExactWhole;
  };
  switch (op) {
    case LaneOp::kAdd:
      return ((a.ascending && whole(b)) || (b.ascending && whole(a))) &&
             exact(LaneRange{true, a.lo + b.lo, a.hi + b.hi});
    case LaneOp::kSub:
      return a.ascending && whole(b) && exact(LaneRange{true, a.lo - b.lo, a.hi - b.hi});
    case LaneOp::kMax:
      return (a.ascending && b.known && b.hi <= a.lo) || (b.ascending && a.known && a.hi <= b.lo);
    case LaneOp::kMin:
      return (a.ascending && b.known && b.lo >= a.hi) || (b.ascending && a.known && a.lo >= b.hi);
    case LaneOp::kZero:
    case LaneOp::kRead:
    case LaneOp::kReadImage:
    case LaneOp::kImageSize:
    case LaneOp::kLoop:
    case LaneOp::kSelect:
    case LaneOp::kCarry:
    case LaneOp::kCopy:
    case LaneOp::kNegate:
    case LaneOp::kMul:
    case LaneOp::kDiv:
    case LaneOp::kMod:
    case LaneOp::kPow:
    case LaneOp::kGreater:
    case LaneOp::kGreaterEqual:
    case LaneOp::kLess:
    case LaneOp::kLessEqual:
    case LaneOp::kEqual:
    case LaneOp::kNotEqual:
    case LaneOp::kAndAlso:
    case LaneOp::kOrElse:
    case LaneOp::kNot:
    case LaneOp::kAbs:
    case LaneOp::kFloor:
    case LaneOp::kHypot:
    case LaneOp::kMath: return false;
  }
  return false;
}

// A fast step for every pixel once the ranges say its operands qualify; false when some
// pixel's do not.
template <typename Op>
bool Ranged(BlockWorkspace& work, const LaneStep& step, int n, double limit, Op op) {
  const LaneRange& a = RangeWithin(work, step.a, n, limit);
  const LaneRange& b = RangeWithin(work, step.b, n, limit);
  if (!Within(a, limit) || !Within(b, limit)) return false;
  Binary(work.lanes[step.a], work.lanes[step.b], work.lanes[step.out], n, op);
  const bool ascending = StaysAscending(step.op, a, b);
  work.ranges[step.out] = Corners(a, b, op);
  work.ranges[step.out].ascending = ascending;
  return true;
}

bool Divide(BlockWorkspace& work, const LaneStep& step, int n) {
  const LaneRange& a = RangeOf(work, step.a, n);
  // A divisor at least 1 away from zero: scanned again when the range followed says not.
  const auto awayFromZero = [](const LaneRange& r) {
    return r.known && (r.lo >= 1.0 || r.hi <= -1.0);
  };
  LaneRange& b = work.ranges[step.b];
  if (!awayFromZero(b)) b = Scan(work.lanes[step.b], n);
  if (!awayFromZero(b)) return false;
  auto op = [](double p, double q) { return p / q; };
  Binary(work.lanes[step.a], work.lanes[step.b], work.lanes[step.out], n, op);
  work.ranges[step.out] = a.known ? Corners(a, b, op) : kUnknown;
  return true;
}

bool Remainder(BlockWorkspace& work, const LaneStep& step, int n) {
  const double* b = work.lanes[step.b];
  std::uint64_t zero = 0;
  for (int i = 0; i < n; ++i) zero |= b[i] == 0 ? 1 : 0;
  if (zero != 0) return false;
  Binary(work.lanes[step.a], b, work.lanes[step.out], n,
         [](double p, double q) { return q != 0 ? std::fmod(p, q) : 0.0; });
  work.ranges[step.out] = kUnknown;
  return true;
}

std::uint64_t Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// A base from this size down to 0 (not 0 itself) is left to each pixel's own look: near
// 1e-19 its reciprocal overflows.
constexpr double kTinyBase = 1e-18;
// ln(1e19), the bound of a power's logarithm, with a margin far wider than the rounding of
// a logarithm, a product and a quotient.
const double kPowerLogBound = std::log(kRangeLimit) * 0.999;
// Whole numbers up to this size square exactly, which std::pow gives too.
constexpr double kExactSquareBase = 67108864.0;  // 2^26

// Whether no base within ra raised to an exponent within rb can overflow as the checked
// power judges it: the exponents are not negative, and the largest base in size to the
// largest exponent stays clear of 1e19. What is left to each pixel is PowerLanesFit's.
bool PowerRangesFit(const LaneRange& ra, const LaneRange& rb) {
  if (!ra.known || !rb.known || rb.lo < 0) return false;
  const double size = std::max(std::fabs(ra.lo), std::fabs(ra.hi));
  if (size <= 1 || (rb.hi <= 1 && ra.lo >= -1)) return true;
  return rb.hi * std::log(size) < kPowerLogBound;
}

// What is left to look at in a pair whose ranges PowerRangesFit accepted: that the base is
// not tiny, nor a negative base's exponent fractional.
bool PairFits(double p, double q) {
  return !(p != 0 && std::fabs(p) < kTinyBase) && !(p < 0 && std::floor(q) != q);
}

// Whether every base is a whole number small enough to square exactly.
bool ExactSquares(const double* a, const LaneRange& ra, int n) {
  if (!(ra.lo >= -kExactSquareBase && ra.hi <= kExactSquareBase)) return false;
  if (ra.ascending) return true;
  if (std::floor(a[0]) != a[0]) return false;
  std::uint64_t fractional = 0;
  for (int i = 0; i < n; ++i) fractional |= std::floor(a[i]) != a[i] ? 1 : 0;
  return fractional == 0;
}

// std::pow is a pure function: the powers of a block are remembered by their operands, as
// a filter's powers mostly repeat (a power of r/255 has 256 bases). Only powers that fit
// are remembered, so a pair found needs no check. The ranges of the operands settle for the
// whole block whether its powers fit; when they cannot, each pixel's pair is looked at, and
// a pair not plainly fitting stops the block.
PowerMemo& MemoOf(BlockWorkspace& work, double p, double q) {
  const std::uint64_t key = (Bits(p) ^ (Bits(q) >> 7)) * 0x9E3779B97F4A7C15u;
  return work.powers[(key >> 52) % kPowerMemoSize];
}

bool Remembered(const PowerMemo& memo, double p, double q) {
  return Bits(memo.base) == Bits(p) && Bits(memo.exponent) == Bits(q);
}

bool Powers(BlockWorkspace& work, const LaneStep& step, int n) {
  const double* a = work.lanes[step.a];
  const double* b = work.lanes[step.b];
  double* out = work.lanes[step.out];
  const LaneRange ra = RangeOf(work, step.a, n);
  const LaneRange rb = RangeOf(work, step.b, n);
  const bool rangesFit = PowerRangesFit(ra, rb);
  if (rangesFit && rb.lo == 2.0 && rb.hi == 2.0 && ExactSquares(a, ra, n)) {
    // The square of a whole number below 2^26 is exact, and so is std::pow's; a whole base
    // is 0 or at least 1 in size, and the exponent is whole, so every pair fits.
    Unary(a, out, n, [](double v) { return v * v; });
    const double lo = ra.lo * ra.lo;
    const double hi = ra.hi * ra.hi;
    work.ranges[step.out] =
        LaneRange{true, ra.lo <= 0 && ra.hi >= 0 ? 0.0 : std::min(lo, hi), std::max(lo, hi)};
    return true;
  }
  for (int i = 0; i < n; ++i) {
    const double p = a[i];
    const double q = b[i];
    PowerMemo& memo = MemoOf(work, p, q);
    if (!Remembered(memo, p, q)) {
      if (!(rangesFit && PairFits(p, q)) && !PowerPlainlyFits(p, q)) return false;
      memo = PowerMemo{p, q, std::pow(p, q)};
    }
    out[i] = memo.value;
  }
  // A base in [0, 1] to a non-negative exponent stays in [0, 1]; one in [-1, 1], in [-1, 1].
  const bool unit = ra.known && rb.known && ra.lo >= -1 && ra.hi <= 1 && rb.lo >= 0;
  work.ranges[step.out] = unit ? LaneRange{true, ra.lo >= 0 ? 0.0 : -1.0, 1.0} : kUnknown;
  return true;
}

// The exponents of hypot's powers, read when it runs: the compiler would make
// std::pow(x, 2.0) x * x, which differs from the library's power where the square is not
// exact (a tie between two doubles), as the reference's power of a variable exponent is.
const volatile double kHypotExponents[2] = {2.0, 0.5};

// The steps of hypot, as the reference takes them: both squares, their sum and its power
// 0.5, each checked. Operands up to 1e9 in size square and add with no overflow; a tiny
// operand or a tiny sum, whose reciprocal a power forms, is looked at per pixel.
bool Hypots(BlockWorkspace& work, const LaneStep& step, int n) {
  const LaneRange ra = RangeOf(work, step.a, n);
  const LaneRange rb = RangeOf(work, step.b, n);
  if (!Within(ra, kSafeFactor) || !Within(rb, kSafeFactor)) return false;
  const double* a = work.lanes[step.a];
  const double* b = work.lanes[step.b];
  double* out = work.lanes[step.out];
  std::uint64_t tiny = 0;
  for (int i = 0; i < n; ++i) {
    tiny |=
        (a[i] != 0 && std::fabs(a[i]) < kTinyBase) || (b[i] != 0 && std::fabs(b[i]) < kTinyBase);
  }
  if (tiny != 0) return false;
  const double two = kHypotExponents[0];
  const double half = kHypotExponents[1];
  if (ExactSquares(a, ra, n) && ExactSquares(b, rb, n)) {
    Binary(a, b, out, n, [](double p, double q) { return p * p + q * q; });
  } else {
    for (int i = 0; i < n; ++i) {
      double squares[2];
      const double bases[2] = {a[i], b[i]};
      for (int k = 0; k < 2; ++k) {
        PowerMemo& memo = MemoOf(work, bases[k], two);
        if (!Remembered(memo, bases[k], two))
          memo = PowerMemo{bases[k], two, std::pow(bases[k], two)};
        squares[k] = memo.value;
      }
      out[i] = squares[0] + squares[1];
    }
  }
  for (int i = 0; i < n; ++i) tiny |= out[i] != 0 && out[i] < kTinyBase;
  if (tiny != 0) return false;
  for (int i = 0; i < n; ++i) {
    const double s = out[i];
    PowerMemo& memo = MemoOf(work, s, half);
    if (!Remembered(memo, s, half)) memo = PowerMemo{s, half, std::pow(s, half)};
    out[i] = memo.value;
  }
  // A root is within a rounding or two of the exact one.
  const double size = std::hypot(std::max(std::fabs(ra.lo), std::fabs(ra.hi)),
                                 std::max(std::fabs(rb.lo), std::fabs(rb.hi)));
  work.ranges[step.out] = LaneRange{true, 0.0, size * (1 + 1e-9)};
  return true;
}

bool Inside(const LaneRange& r, int limit) {
  return r.known && r.lo > -1.0 && r.hi < static_cast<double>(limit);
}

const std::uint8_t* StoredRow(const PixelRows& rows, int y) {
  return rows.bottom + std::size_t(rows.height - 1 - y) * std::size_t(rows.stride);
}

// The channel's bytes of row y, columns x .. x+n-1, as numbers, from a span of the block:
// one taken before when it holds them, else a new one around them. Null when the block
// has no span left.
const double* SpanValues(BlockWorkspace& work, const PixelRows& rows, int channel, int y, int x,
                         int n) {
  for (int i = 0; i < work.spanCount; ++i) {
    const RowSpan& span = work.spans[i];
    if (span.row == y && span.channel == channel && span.first <= x &&
        x + n <= span.first + span.count) {
      return span.values + (x - span.first);
    }
  }
  if (work.spanCount >= kRowSpans) return nullptr;
  // Two columns more on each side: the neighbours one column away read from it too.
  RowSpan& span = work.spans[work.spanCount++];
  span.row = y;
  span.channel = channel;
  span.first = std::max(0, x - 2);
  span.count = std::min(rows.width - 1, x + n + 1) - span.first + 1;
  const std::uint8_t* bytes = StoredRow(rows, y) + 3 * std::size_t(span.first) + channel;
  for (int i = 0; i < span.count; ++i) span.values[i] = bytes[3 * i];
  return span.values + (x - span.first);
}

// Nothing is read unless every position is inside.
bool ReadPixels(BlockWorkspace& work, const LaneStep& step, const PixelRows& rows, int n) {
  const LaneRange& columnRange = RangeOf(work, step.a, n);
  if (!Inside(columnRange, rows.width)) return false;
  const LaneRange& rowRange = RangeOf(work, step.b, n);
  if (!Inside(rowRange, rows.height)) return false;
  const double* x = work.lanes[step.a];
  const double* y = work.lanes[step.b];
  double* out = work.lanes[step.out];
  const bool oneRow = static_cast<int>(rowRange.lo) == static_cast<int>(rowRange.hi);
  const double* span = oneRow && columnRange.ascending
                           ? SpanValues(work, rows, step.channel, static_cast<int>(rowRange.lo),
                                        static_cast<int>(columnRange.lo), n)
                           : nullptr;
  if (span != nullptr) {
    std::memcpy(out, span, sizeof(double) * std::size_t(n));
  } else if (oneRow) {
    // Often one row for the whole block (y, or y clamped): its start is found once.
    const std::uint8_t* row = StoredRow(rows, static_cast<int>(rowRange.lo)) + step.channel;
    for (int i = 0; i < n; ++i) out[i] = row[3 * static_cast<int>(x[i])];
  } else {
    for (int i = 0; i < n; ++i) out[i] = PixelByte(rows, step.channel, x[i], y[i]);
  }
  work.ranges[step.out] = LaneRange{true, 0.0, 255.0};
  return true;
}

// Nothing is read unless every pixel's image and position are there. One image for the
// whole block (a number written in the filter, as is usual) is found once.
bool ReadImagePixels(BlockWorkspace& work, const LaneStep& step, const PixelRows& rows, int n) {
  const PixelRows* const images = rows.images;
  const int count = rows.imageCount;
  const double* x = work.lanes[step.a];
  const double* y = work.lanes[step.b];
  const double* number = work.lanes[step.condition];
  double* out = work.lanes[step.out];
  const LaneRange& numberRange = RangeOf(work, step.condition, n);
  const bool oneImage = Inside(numberRange, count) &&
                        static_cast<int>(numberRange.lo) == static_cast<int>(numberRange.hi);
  if (oneImage) {
    const PixelRows& image = images[static_cast<int>(numberRange.lo)];
    for (int i = 0; i < n; ++i) {
      if (!InPixelRange(x[i], image.width) || !InPixelRange(y[i], image.height)) return false;
    }
    for (int i = 0; i < n; ++i) out[i] = PixelByte(image, step.channel, x[i], y[i]);
  } else {
    for (int i = 0; i < n; ++i) {
      const PixelRows* image = NumberedImage(images, count, number[i]);
      if (image == nullptr || !InPixelRange(x[i], image->width) ||
          !InPixelRange(y[i], image->height)) {
        return false;
      }
      out[i] = PixelByte(*image, step.channel, x[i], y[i]);
    }
  }
  work.ranges[step.out] = LaneRange{true, 0.0, 255.0};
  return true;
}

// The width or height of each pixel's image; nothing unless every number names one.
bool ImageSizes(BlockWorkspace& work, const LaneStep& step, const PixelRows& rows, int n) {
  const double* number = work.lanes[step.a];
  double* out = work.lanes[step.out];
  double lo = 0;
  double hi = 0;
  for (int i = 0; i < n; ++i) {
    const PixelRows* image = NumberedImage(rows.images, rows.imageCount, number[i]);
    if (image == nullptr) return false;
    out[i] = step.channel == 0 ? image->width : image->height;
    lo = i == 0 ? out[i] : std::min(lo, out[i]);
    hi = i == 0 ? out[i] : std::max(hi, out[i]);
  }
  work.ranges[step.out] = LaneRange{true, lo, hi};
  return true;
}

// A function the reference may refuse for some arguments: every pixel's argument is tried
// before the block goes on. sqrt, the common one, is checked for the whole lane and then
// taken at once, which the compiler makes vector code.
bool Math(BlockWorkspace& work, const LaneStep& step, int n) {
  const double* a = work.lanes[step.a];
  double* out = work.lanes[step.out];
  const LaneRange ra = work.ranges[step.a];
  const auto kind = static_cast<MathKind>(step.math);
  if (kind == MathKind::kSqrt) {
    std::uint64_t negative = 0;
    for (int i = 0; i < n; ++i) negative |= a[i] < 0 ? 1 : 0;
    if (negative != 0) return false;
    Unary(a, out, n, [](double v) { return std::sqrt(v); });
    // No argument is negative, whatever a range wider than the values says.
    work.ranges[step.out] =
        ra.known ? Exactly(std::sqrt(std::max(ra.lo, 0.0)), std::sqrt(std::max(ra.hi, 0.0)))
                 : kUnknown;
    return true;
  }
  char ignored[kErrorTextSize];
  for (int i = 0; i < n; ++i) {
    if (!MathValue(kind, a[i], &out[i], ignored)) return false;
  }
  // Of a finite argument these give values in [-2, 2]; of the others nothing is assumed.
  const bool bounded = kind == MathKind::kSin || kind == MathKind::kCos ||
                       kind == MathKind::kTanh || kind == MathKind::kAtan ||
                       kind == MathKind::kModf;
  work.ranges[step.out] = ra.known && bounded ? LaneRange{true, -2.0, 2.0} : kUnknown;
  return true;
}

template <typename Holds>
void Compare(BlockWorkspace& work, const LaneStep& step, int n, Holds holds) {
  const double* a = work.lanes[step.a];
  const double* b = work.lanes[step.b];
  double* out = work.lanes[step.out];
  for (int i = 0; i < n; ++i) out[i] = Truth(holds(a[i], b[i]));
  work.ranges[step.out] = LaneRange{true, 0.0, 1.0};
}

bool Loop(const BlockCode& block, BlockWorkspace& work, const LaneStep& step, int n,
          const PixelRows* rows);

bool RunStep(const BlockCode& block, BlockWorkspace& work, const LaneStep& step, int n,
             const PixelRows* rows) {
  PIXMUTA_ASSERT(n >= 1 && n <= kBlockWidth);
  PIXMUTA_ASSERT(step.a < block.laneCount && step.b < block.laneCount &&
                 step.condition < block.laneCount && step.out < block.laneCount);
  const double* a = work.lanes[step.a];
  const double* b = work.lanes[step.b];
  double* out = work.lanes[step.out];
  LaneRange& range = work.ranges[step.out];
  const LaneRange ra = work.ranges[step.a];
  const LaneRange rb = work.ranges[step.b];
  switch (step.op) {
    case LaneOp::kCopy:
      Unary(a, out, n, [](double v) { return v; });
      range = ra;
      return true;
    case LaneOp::kZero:
      Unary(a, out, n, [](double) { return 0.0; });
      range = LaneRange{true, 0.0, 0.0};
      return true;
    case LaneOp::kNegate:
      Unary(a, out, n, [](double v) { return -v; });
      range = ra.known ? LaneRange{true, -ra.hi, -ra.lo} : kUnknown;
      return true;
    case LaneOp::kAdd:
      return Ranged(work, step, n, kSafeTerm, [](double p, double q) { return p + q; });
    case LaneOp::kSub:
      return Ranged(work, step, n, kSafeTerm, [](double p, double q) { return p - q; });
    case LaneOp::kMul:
      return Ranged(work, step, n, kSafeFactor, [](double p, double q) { return p * q; });
    case LaneOp::kDiv: return Divide(work, step, n);
    case LaneOp::kMod: return Remainder(work, step, n);
    case LaneOp::kPow: return Powers(work, step, n);
#define PIXMUTA_FAST_UNARY(name, operand)
#define PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name)
#define PIXMUTA_FAST_COMPARISON(name, op)                              \
  case LaneOp::k##name:                                                \
    Compare(work, step, n, [](double p, double q) { return p op q; }); \
    return true;
#include "vm/fast_operations.def"
    case LaneOp::kAndAlso:
      Compare(work, step, n, [](double p, double q) -> bool { return (p != 0) & (q != 0); });
      return true;
    case LaneOp::kOrElse:
      Compare(work, step, n, [](double p, double q) -> bool { return (p != 0) | (q != 0); });
      return true;
    case LaneOp::kNot:
      Unary(a, out, n, [](double v) { return Truth(v == 0); });
      range = LaneRange{true, 0.0, 1.0};
      return true;
    case LaneOp::kAbs:
      Unary(a, out, n, [](double v) { return std::fabs(v); });
      range =
          ra.known ? LaneRange{true, 0.0, std::max(std::fabs(ra.lo), std::fabs(ra.hi))} : kUnknown;
      return true;
    case LaneOp::kFloor:
      Unary(a, out, n, [](double v) { return std::floor(v); });
      range = ra.known ? LaneRange{true, std::floor(ra.lo), std::floor(ra.hi)} : kUnknown;
      return true;
    case LaneOp::kMax:
      Binary(a, b, out, n, [](double p, double q) { return TakeExtreme(p, q, true); });
      range = ra.known && rb.known ? LaneRange{true, std::max(ra.lo, rb.lo), std::max(ra.hi, rb.hi),
                                               StaysAscending(step.op, ra, rb)}
                                   : kUnknown;
      return true;
    case LaneOp::kMin:
      Binary(a, b, out, n, [](double p, double q) { return TakeExtreme(p, q, false); });
      range = ra.known && rb.known ? LaneRange{true, std::min(ra.lo, rb.lo), std::min(ra.hi, rb.hi),
                                               StaysAscending(step.op, ra, rb)}
                                   : kUnknown;
      return true;
    case LaneOp::kRead: return rows != nullptr && ReadPixels(work, step, *rows, n);
    case LaneOp::kReadImage:
      return rows != nullptr && rows->images != nullptr && ReadImagePixels(work, step, *rows, n);
    case LaneOp::kImageSize:
      return rows != nullptr && rows->images != nullptr && ImageSizes(work, step, *rows, n);
    case LaneOp::kHypot: return Hypots(work, step, n);
    case LaneOp::kMath: return Math(work, step, n);
    case LaneOp::kLoop: return Loop(block, work, step, n, rows);
    case LaneOp::kSelect: {
      const double* condition = work.lanes[step.condition];
      for (int i = 0; i < n; ++i) {
        const double c = condition[i];
        out[i] = !std::isnan(c) && c != 0.0 ? a[i] : b[i];
      }
      range = ra.known && rb.known ? LaneRange{true, std::min(ra.lo, rb.lo), std::max(ra.hi, rb.hi)}
                                   : kUnknown;
      return true;
    }
    case LaneOp::kCarry: {
      const double* ran = work.lanes[step.condition];
      const double first = b[0];  // b may be out
      double last = first;
      for (int i = 0; i < n; ++i) {
        const double c = ran[i];
        last = !std::isnan(c) && c != 0.0 ? a[i] : last;
        out[i] = last;
      }
      range = ra.known && std::isfinite(first)
                  ? LaneRange{true, std::min(ra.lo, first), std::max(ra.hi, first)}
                  : kUnknown;
      return true;
    }
  }
  return false;
}

bool RunSteps(const BlockCode& block, BlockWorkspace& work, int first, int count, int n,
              const PixelRows* rows) {
  for (int s = first; s < first + count; ++s) {
    if (!RunStep(block, work, block.loopSteps[s], n, rows)) return false;
  }
  return true;
}

// Pixel positions p and q of every lane of the loop exchanged; the others it leaves alone.
void Exchange(const LaneLoop& loop, BlockWorkspace& work, int p, int q, std::uint8_t* order) {
  for (int i = 0; i < loop.laneCount; ++i) {
    double* values = work.lanes[loop.lanes[i]];
    std::swap(values[p], values[q]);
  }
  std::swap(order[p], order[q]);
}

// The pixels still in the loop are the first active positions; one whose condition is false
// (0 or NaN) changes places with the last of them. Afterwards each pixel's values go back to
// its own position, and what was learnt of the ranges while fewer pixels were in the loop is
// forgotten.
bool Loop(const BlockCode& block, BlockWorkspace& work, const LaneStep& step, int n,
          const PixelRows* rows) {
  PIXMUTA_ASSERT(step.loop < block.loopCount);
  const LaneLoop& loop = block.loops[step.loop];
  LaneRange before[kBlockLanes];
  std::copy(work.ranges, work.ranges + block.laneCount, before);
  // Pixels change places inside the loop: no lane is in column order there.
  for (int lane = 0; lane < block.laneCount; ++lane) work.ranges[lane].ascending = false;
  std::uint8_t order[kBlockWidth];
  for (int p = 0; p < n; ++p) order[p] = static_cast<std::uint8_t>(p);
  const int body = loop.first + loop.conditionCount;
  int active = n;
  for (long passes = 0;; ++passes) {
    if (block.machine != nullptr && StopRequested(*block.machine)) return false;
    if (!RunSteps(block, work, loop.first, loop.conditionCount, active, rows)) return false;
    const double* condition = work.lanes[loop.condition];
    std::uint64_t leaving = 0;
    for (int p = 0; p < active; ++p) leaving |= std::isnan(condition[p]) || condition[p] == 0.0;
    for (int p = active - 1; p >= 0 && leaving != 0; --p) {
      const double v = condition[p];
      if (!std::isnan(v) && v != 0.0) continue;
      --active;
      if (p != active) Exchange(loop, work, p, active, order);
    }
    if (passes == 0 && loop.mustEnter && active < n) return false;
    if (active == 0) break;
    if (passes == loop.maxPasses) return false;
    if (!RunSteps(block, work, body, loop.bodyCount, active, rows)) return false;
  }
  bool moved = false;
  for (int p = 0; p < n; ++p) moved |= order[p] != p;
  if (moved) {
    double values[kBlockWidth];
    for (int i = 0; i < loop.laneCount; ++i) {
      double* lanePixels = work.lanes[loop.lanes[i]];
      for (int p = 0; p < n; ++p) values[order[p]] = lanePixels[p];
      std::copy(values, values + n, lanePixels);
    }
  }
  for (int s = loop.first; s < body + loop.bodyCount; ++s) {
    before[block.loopSteps[s].out] = kUnknown;
  }
  std::copy(before, before + block.laneCount, work.ranges);
  return true;
}

// Whether the loads and the lanes of the run steps hold their values: filled and run over
// the whole width when a load's place holds another number than when they last were (and
// for the first block), and their ranges known for the block either way.
bool RunValuesReady(const BlockCode& block, BlockWorkspace& work, const PixelRows* rows) {
  bool same = work.runValuesReady;
  for (int i = 0; i < block.loadCount && same; ++i) {
    same = Bits(*block.place[block.loads[i]]) == work.loadBits[i];
  }
  if (!same) {
    work.runValuesReady = false;
    for (int i = 0; i < block.loadCount; ++i) {
      const int lane = block.loads[i];
      const double value = *block.place[lane];
      std::fill(work.lanes[lane], work.lanes[lane] + kBlockWidth, value);
      work.loadBits[i] = Bits(value);
      work.ranges[lane] = Exactly(value, value);
    }
    for (int s = 0; s < block.runStepCount; ++s) {
      if (!RunStep(block, work, block.runSteps[s], kBlockWidth, rows)) return false;
    }
    work.runValuesReady = true;
  }
  for (int i = 0; i < block.loadCount; ++i) {
    const double value = work.lanes[block.loads[i]][0];
    work.ranges[block.loads[i]] = Exactly(value, value);
  }
  for (int i = 0; i < block.runLaneCount; ++i) {
    const double value = work.lanes[block.runLanes[i]][0];
    work.ranges[block.runLanes[i]] = Exactly(value, value);
  }
  return true;
}

}  // namespace

bool PIXMUTA_RUN_BLOCK(const BlockCode& block, BlockWorkspace& work, int count,
                       const PixelRows* rows) {
  if (!block.usable || count < 1 || count > kBlockWidth) return false;
  if (block.readsPixels && rows == nullptr) return false;
  work.spanCount = 0;
  for (int lane = 0; lane < block.laneCount; ++lane) work.ranges[lane] = kUnknown;
  for (int i = 0; i < block.inputCount; ++i) work.ranges[block.inputs[i]] = work.inputRanges[i];
  if (!RunValuesReady(block, work, rows)) return false;
  for (int i = 0; i < block.carriedCount; ++i) {
    work.lanes[block.carried[i]][0] = *block.place[block.carried[i]];
  }
  for (int i = 0; i < block.mergeCount; ++i) {
    const double value = *block.place[block.merged[i]];
    if (Bits(value) != Bits(work.lanes[block.mergedInto[i]][0])) return false;
  }
  for (int s = 0; s < block.stepCount; ++s) {
    if (!RunStep(block, work, block.steps[s], count, rows)) return false;
  }
  for (int i = 0; i < block.storeCount; ++i) {
    PIXMUTA_ASSERT(block.storePlace[block.stores[i]] != nullptr);
    *block.storePlace[block.stores[i]] = work.lanes[block.storeFrom[i]][count - 1];
  }
  return true;
}

}  // namespace pixmuta::vm
