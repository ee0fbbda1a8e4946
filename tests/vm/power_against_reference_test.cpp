// The power's range check against the reference that takes a logarithm before every pow:
// the same result bits, the same success and the same message over a generated table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "reference_power.h"
#include "seeded_random.h"
#include "vm/checked_arith.h"
#include "vm/error_text.h"
#include "vm/plain_power.h"

namespace pixmuta::vm {
namespace {

using test::ReferencePower;
using test::SeededRandom;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

std::uint64_t Bits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double FromBits(std::uint64_t bits) {
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Compares one pair; returns whether both sides agreed, so that a failing table stops early.
bool Agrees(double a, double b, int* failures) {
  double fast = -123.0;
  double reference = -123.0;
  char fastText[kErrorTextSize];
  char referenceText[kErrorTextSize];
  std::memset(fastText, 'u', sizeof fastText);
  std::memset(referenceText, 'u', sizeof referenceText);
  const bool fastOk = CheckedArith('^', a, b, &fast, fastText);
  const bool referenceOk = ReferencePower(a, b, &reference, referenceText);
  const bool same = fastOk == referenceOk && Bits(fast) == Bits(reference) &&
                    std::memcmp(fastText, referenceText, sizeof fastText) == 0;
  if (!same && ++*failures <= 20) {
    ADD_FAILURE() << std::hexfloat << a << " ^ " << b << ": " << fastOk << ' ' << fast
                  << " against " << referenceOk << ' ' << reference;
  }
  return same;
}

// Values where the checks change their course: signs, zeros, ones, the range limit and its
// reciprocal, the ends of the doubles, subnormals, infinities and NaN.
std::vector<double> EdgeValues() {
  const double positive[] = {0.0,
                             kMinSubnormal,
                             kMinSubnormal * 3,
                             kMinNormal,
                             1e-300,
                             1e-20,
                             1e-19,
                             1.0000000000000001e-19,
                             9.9999999999999e-20,
                             1e-10,
                             0.25,
                             0.5,
                             0.9999999999999999,
                             1.0,
                             1.0000000000000002,
                             1.5,
                             2.0,
                             2.5,
                             3.0,
                             10.0,
                             255.0,
                             1000.0,
                             65536.0,
                             4e9,
                             1e18,
                             1e19,
                             1e20,
                             1e300,
                             kMax,
                             kInf};
  std::vector<double> values;
  for (double v : positive) {
    values.push_back(v);
    values.push_back(-v);
  }
  values.push_back(kNaN);
  values.push_back(-kNaN);
  return values;
}

std::vector<double> EdgeExponents() {
  std::vector<double> exponents = EdgeValues();
  const double more[] = {0.5,
                         1.5,
                         4.0,
                         5.0,
                         7.0,
                         8.0,
                         16.0,
                         31.0,
                         32.0,
                         63.0,
                         64.0,
                         100.0,
                         1e6,
                         1e15,
                         1e300,
                         2.2,
                         1.0 / 3,
                         0.1,
                         43.0,
                         44.0,
                         4503599627370496.5,
                         9007199254740993.0};
  for (double v : more) {
    exponents.push_back(v);
    exponents.push_back(-v);
  }
  return exponents;
}

TEST(PowerAgainstReference, EveryPairOfEdgeValues) {
  const std::vector<double> bases = EdgeValues();
  const std::vector<double> exponents = EdgeExponents();
  int failures = 0;
  for (double a : bases) {
    for (double b : exponents) Agrees(a, b, &failures);
  }
  EXPECT_EQ(failures, 0);
}

// Pairs on both sides of the limit: for a base, the exponent where a^b reaches 1e19 and the
// doubles around it; for an exponent, the base where it does.
TEST(PowerAgainstReference, PairsAtTheLimit) {
  SeededRandom random(20261220);
  int failures = 0;
  const double lambda = std::log(kRangeLimit);
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::exp(random.Between(1, 43000) / 1000.0);
    const double a = random.Percent(50) ? magnitude : 1 / magnitude;
    const double b = (a > 1 ? 1 : -1) * lambda / std::log(a > 1 ? a : 1 / a);
    for (int step = -3; step <= 3; ++step) {
      double nearB = b;
      for (int k = 0; k < std::abs(step); ++k)
        nearB = std::nextafter(nearB, step < 0 ? -kInf : kInf);
      const double roundB = std::round(nearB);
      Agrees(a, nearB, &failures);
      Agrees(-a, roundB, &failures);
      Agrees(a, roundB, &failures);
      Agrees(a, nearB * (1 + step * 1e-10), &failures);
    }
    const int n = random.Between(2, 64);
    const double edge = std::exp(lambda / n);
    double nearA = edge;
    for (int k = 0; k < 4; ++k) nearA = std::nextafter(nearA, 0.0);
    for (int k = 0; k < 9; ++k, nearA = std::nextafter(nearA, kInf)) {
      Agrees(nearA, n, &failures);
      Agrees(-nearA, n, &failures);
      Agrees(1 / nearA, -n, &failures);
      Agrees(-1 / nearA, -n, &failures);
      Agrees(nearA * (1 + k * 1e-10), n, &failures);
    }
    if (failures > 20) break;
  }
  EXPECT_EQ(failures, 0);
}

// Bases and exponents of every magnitude, and random bit patterns.
TEST(PowerAgainstReference, RandomPairs) {
  SeededRandom random(7);
  int failures = 0;
  for (int i = 0; i < 200000 && failures <= 20; ++i) {
    double a = 0;
    double b = 0;
    switch (random.Below(3)) {
      case 0:
        a = FromBits((std::uint64_t{random.Bits()} << 32) | random.Bits());
        b = FromBits((std::uint64_t{random.Bits()} << 32) | random.Bits());
        break;
      case 1:
        a = std::ldexp(random.Bits() / 4294967296.0, random.Between(-80, 80));
        b = random.Between(-70, 70);
        break;
      default:
        a = std::ldexp(random.Bits() / 4294967296.0, random.Between(-10, 70));
        b = std::ldexp(random.Bits() / 4294967296.0, random.Between(-4, 8));
        break;
    }
    if (random.Percent(40)) a = -a;
    if (random.Percent(30)) b = -b;
    Agrees(a, b, &failures);
  }
  EXPECT_EQ(failures, 0);
}

// The block form takes std::pow without any check for the pairs PowerPlainlyFits names:
// CheckedArith must give exactly that for each of them, near every edge of the rule.
TEST(PowerAgainstReference, PlainPowersNeedNoCheck) {
  std::vector<double> bases = EdgeValues();
  const double more[] = {1e-18, 1.0000000000000001e-18, 9.999999999999999e-19, 0.001, 1.0 / 3};
  for (double v : more) {
    bases.push_back(v);
    bases.push_back(-v);
  }
  const std::vector<double> exponents = EdgeExponents();
  int plain = 0;
  int plainNegative = 0;
  int failures = 0;
  for (double a : bases) {
    for (double b : exponents) {
      if (!PowerPlainlyFits(a, b)) continue;
      ++plain;
      if (a < 0) ++plainNegative;
      double result = -123.0;
      char errorText[kErrorTextSize] = "untouched";
      const bool ok = CheckedArith('^', a, b, &result, errorText);
      if ((!ok || Bits(result) != Bits(std::pow(a, b))) && ++failures <= 20) {
        ADD_FAILURE() << std::hexfloat << a << " ^ " << b << " is plain, but gives " << ok << ' '
                      << result << ' ' << errorText;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GE(plain, 800);
  EXPECT_GE(plainNegative, 100);
  // A negative base with a fraction, below -1 or nearer 0 than 1e-18 is left to the checks.
  EXPECT_FALSE(PowerPlainlyFits(-0.5, 0.5));
  EXPECT_FALSE(PowerPlainlyFits(-2.0, 2.0));
  EXPECT_FALSE(PowerPlainlyFits(-1e-19, 2.0));
  EXPECT_FALSE(PowerPlainlyFits(-0.5, -2.0));
  EXPECT_FALSE(PowerPlainlyFits(-0.5, kNaN));
  EXPECT_TRUE(PowerPlainlyFits(-0.5, 2.0));
  EXPECT_TRUE(PowerPlainlyFits(-1.0, kInf));
}

}  // namespace
}  // namespace pixmuta::vm
