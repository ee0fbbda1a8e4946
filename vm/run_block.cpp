// Applying lane steps to a block of pixels. Each step first checks that every pixel's
// operands lie where the prepared executor's fast path gives its result at once, then
// computes the whole lane; a pixel outside stops the block.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "vm/block_code.h"
#include "vm/fast_arith.h"
#include "vm/plain_power.h"

namespace pixmuta::vm {
namespace {

inline double Truth(bool holds) { return holds ? 1.0 : 0.0; }

// Each checked step computes every pixel's result, then says whether all of them lie where
// the prepared executor's fast path gives them; a result of a pixel outside is never used,
// as the block is then dropped (the lanes are the block's own).
template <typename Fits, typename Op>
inline bool Checked(const double* a, const double* b, double* out, int n, Fits fits, Op op) {
  int outside = 0;
  for (int i = 0; i < n; ++i) {
    const double p = a[i];
    const double q = b[i];
    outside |= fits(p, q) ? 0 : 1;
    out[i] = op(p, q);
  }
  return outside == 0;
}

template <typename Op>
inline void Unary(const double* a, double* out, int n, Op op) {
  for (int i = 0; i < n; ++i) out[i] = op(a[i]);
}

template <typename Op>
inline void Binary(const double* a, const double* b, double* out, int n, Op op) {
  for (int i = 0; i < n; ++i) out[i] = op(a[i], b[i]);
}

inline bool SumFits(double a, double b) {
  return (std::fabs(a) <= kSafeTerm) & (std::fabs(b) <= kSafeTerm);
}

inline bool ProductFits(double a, double b) {
  return (std::fabs(a) <= kSafeFactor) & (std::fabs(b) <= kSafeFactor);
}

inline bool Inside(double v, double limit) { return (v > -1.0) & (v < limit); }

// A pixel outside reads the first pixel instead, and the block is dropped.
bool ReadPixels(const PixelRows& rows, int channel, const double* x, const double* y, double* out,
                int n) {
  const double width = rows.width;
  const double height = rows.height;
  int outside = 0;
  if (n > 1 && y[0] == y[n - 1]) {
    // Often one row for the whole block (y, or y clamped): its start is found once.
    bool oneRow = true;
    for (int i = 1; i < n - 1; ++i) oneRow &= y[i] == y[0];
    if (oneRow && Inside(y[0], height)) {
      const std::uint8_t* row =
          rows.bottom +
          std::size_t(rows.height - 1 - static_cast<int>(y[0])) * std::size_t(rows.stride) +
          std::size_t(channel);
      for (int i = 0; i < n; ++i) {
        const bool inside = Inside(x[i], width);
        outside |= inside ? 0 : 1;
        const int column = static_cast<int>(inside ? x[i] : 0.0);
        out[i] = row[3 * column];
      }
      return outside == 0;
    }
  }
  for (int i = 0; i < n; ++i) {
    const bool column = Inside(x[i], width);
    const bool row = Inside(y[i], height);
    const bool inside = column & row;
    outside |= inside ? 0 : 1;
    out[i] = PixelByte(rows, channel, inside ? x[i] : 0.0, inside ? y[i] : 0.0);
  }
  return outside == 0;
}

std::uint64_t Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// std::pow is a pure function: the powers of a block are remembered by their operands, as
// a filter's powers mostly repeat (a power of r/255 has 256 bases).
bool Powers(BlockCode& block, const double* a, const double* b, double* out, int n) {
  int outside = 0;
  for (int i = 0; i < n; ++i) outside |= PowerPlainlyFits(a[i], b[i]) ? 0 : 1;
  if (outside != 0) return false;
  for (int i = 0; i < n; ++i) {
    const double p = a[i];
    const double q = b[i];
    const std::uint64_t key = (Bits(p) ^ (Bits(q) >> 7)) * 0x9E3779B97F4A7C15u;
    PowerMemo& memo = block.powers[(key >> 52) % kPowerMemoSize];
    if (Bits(memo.base) != Bits(p) || Bits(memo.exponent) != Bits(q)) {
      memo.base = p;
      memo.exponent = q;
      memo.value = std::pow(p, q);
    }
    out[i] = memo.value;
  }
  return true;
}

bool RunStep(BlockCode& block, const LaneStep& step, int n, const PixelRows* rows) {
  const double* a = block.lanes[step.a];
  const double* b = block.lanes[step.b];
  double* out = block.lanes[step.out];
  switch (step.op) {
    case LaneOp::kCopy: Unary(a, out, n, [](double v) { return v; }); return true;
    case LaneOp::kZero: Unary(a, out, n, [](double) { return 0.0; }); return true;
    case LaneOp::kNegate: Unary(a, out, n, [](double v) { return -v; }); return true;
    case LaneOp::kAdd:
      return Checked(a, b, out, n, SumFits, [](double p, double q) { return p + q; });
    case LaneOp::kSub:
      return Checked(a, b, out, n, SumFits, [](double p, double q) { return p - q; });
    case LaneOp::kMul:
      return Checked(a, b, out, n, ProductFits, [](double p, double q) { return p * q; });
    case LaneOp::kDiv:
      return Checked(
          a, b, out, n, [](double, double q) { return std::fabs(q) >= 1.0; },
          [](double p, double q) { return p / q; });
    case LaneOp::kMod:
      return Checked(
          a, b, out, n, [](double, double q) { return q != 0; },
          [](double p, double q) { return q != 0 ? std::fmod(p, q) : 0.0; });
    case LaneOp::kPow: return Powers(block, a, b, out, n);
    case LaneOp::kGreater:
      Binary(a, b, out, n, [](double p, double q) { return Truth(p > q); });
      return true;
    case LaneOp::kGreaterEqual:
      Binary(a, b, out, n, [](double p, double q) { return Truth(p >= q); });
      return true;
    case LaneOp::kLess:
      Binary(a, b, out, n, [](double p, double q) { return Truth(p < q); });
      return true;
    case LaneOp::kLessEqual:
      Binary(a, b, out, n, [](double p, double q) { return Truth(p <= q); });
      return true;
    case LaneOp::kEqual:
      Binary(a, b, out, n, [](double p, double q) { return Truth(p == q); });
      return true;
    case LaneOp::kNotEqual:
      Binary(a, b, out, n, [](double p, double q) { return Truth(p != q); });
      return true;
    case LaneOp::kAndAlso:
      Binary(a, b, out, n, [](double p, double q) { return Truth((p != 0) & (q != 0)); });
      return true;
    case LaneOp::kOrElse:
      Binary(a, b, out, n, [](double p, double q) { return Truth((p != 0) | (q != 0)); });
      return true;
    case LaneOp::kNot: Unary(a, out, n, [](double v) { return Truth(v == 0); }); return true;
    case LaneOp::kAbs: Unary(a, out, n, [](double v) { return std::fabs(v); }); return true;
    case LaneOp::kFloor: Unary(a, out, n, [](double v) { return std::floor(v); }); return true;
    case LaneOp::kMax:
      Binary(a, b, out, n, [](double p, double q) { return q > p ? q : p; });
      return true;
    case LaneOp::kMin:
      Binary(a, b, out, n, [](double p, double q) { return q < p ? q : p; });
      return true;
    case LaneOp::kRead: return rows != nullptr && ReadPixels(*rows, step.channel, a, b, out, n);
  }
  return false;
}

}  // namespace

bool RunBlock(BlockCode& block, int count, const PixelRows* rows) {
  if (!block.usable || count < 1 || count > kBlockWidth) return false;
  if (block.readsPixels && rows == nullptr) return false;
  for (int i = 0; i < block.loadCount; ++i) {
    const int lane = block.loads[i];
    const double value = *block.place[lane];
    double* values = block.lanes[lane];
    for (int p = 0; p < count; ++p) values[p] = value;
  }
  for (int s = 0; s < block.stepCount; ++s) {
    if (!RunStep(block, block.steps[s], count, rows)) return false;
  }
  for (int i = 0; i < block.storeCount; ++i) {
    const int lane = block.stores[i];
    *block.storePlace[lane] = block.lanes[lane][count - 1];
  }
  return true;
}

}  // namespace pixmuta::vm
