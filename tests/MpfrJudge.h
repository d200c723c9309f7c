// The judge for the correctly rounded trigonometry: MPFR's sin, cos and atan2
// rounded to the nearest double, subnormals included (Linux test builds only).
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace judge {

enum class Fn { kSin, kCos, kAtan2 };

// The exact value of f(a[, b]) rounded to the nearest double.
inline double Rounded(Fn f, double a, double b = 0) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-1073);  // the double format: subnormals down to 2^-1074
  mpfr_set_emax(1024);
  mpfr_t x, y, r;
  mpfr_inits2(53, x, y, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(x, a, MPFR_RNDN);
  mpfr_set_d(y, b, MPFR_RNDN);
  int t = f == Fn::kSin   ? mpfr_sin(r, x, MPFR_RNDN)
          : f == Fn::kCos ? mpfr_cos(r, x, MPFR_RNDN)
                          : mpfr_atan2(r, x, y, MPFR_RNDN);
  t = mpfr_subnormalize(r, t, MPFR_RNDN);
  const double d = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return d;
}

// How close the exact value lies to a midpoint between two doubles: -log2 of
// its distance in units in the last place (about 1 for an easy argument, 60
// for one that needs 113 bits to round). Normal results only.
inline double Hardness(Fn f, double a, double b = 0) {
  mpfr_t x, y, r, m;
  mpfr_inits2(400, x, y, r, m, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(x, a, MPFR_RNDN);
  mpfr_set_d(y, b, MPFR_RNDN);
  if (f == Fn::kSin) mpfr_sin(r, x, MPFR_RNDN);
  if (f == Fn::kCos) mpfr_cos(r, x, MPFR_RNDN);
  if (f == Fn::kAtan2) mpfr_atan2(r, x, y, MPFR_RNDN);
  double h = 0;
  if (mpfr_regular_p(r)) {
    // r scaled so that one unit in the last place of the double is 1, minus
    // the nearest midpoint (k + 1/2).
    const mpfr_exp_t e = mpfr_get_exp(r);  // r = 0.1xxx * 2^e
    mpfr_mul_2si(m, r, 53 - e, MPFR_RNDN);
    mpfr_abs(m, m, MPFR_RNDN);
    mpfr_sub_d(m, m, 0.5, MPFR_RNDN);
    mpfr_frac(m, m, MPFR_RNDN);  // in [0, 1): distance above a midpoint
    const double d = mpfr_get_d(m, MPFR_RNDN);
    const double dist = d < 0.5 ? d : 1 - d;
    h = dist > 0 ? -std::log2(dist) : 400;
  }
  mpfr_clears(x, y, r, m, static_cast<mpfr_ptr>(nullptr));
  return h;
}

// Arguments over the ranges the program meets and the edges: degrees turned
// into radians, [-10, 10], near multiples of pi/2, every binade up to 1e308,
// subnormals, zeros and random bit patterns.
class Args {
 public:
  explicit Args(std::uint64_t seed) : rng_(seed) {}

  double Angle() {
    switch (rng_() % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        return Uniform(-10, 10);
      case 4: {  // degrees, often whole or half, through the program's degree factor
        const double deg =
            rng_() % 2 ? std::round(Uniform(-720, 720) * 2) / 2 : Uniform(-3600, 3600);
        return deg * 0.017453292519943277778;
      }
      case 5: {  // next to k pi/2
        const double k = static_cast<double>(static_cast<std::int64_t>(rng_() % 2000001) - 1000000);
        double v = k * 1.5707963267948966;
        for (int n = static_cast<int>(rng_() % 8); n > 0; --n)
          v = std::nextafter(v, rng_() % 2 ? 1e300 : -1e300);
        return v;
      }
      case 6:
      case 7:
        return Binade(-30, 1023);
      case 8:
        return Binade(-1074, -20);
      default:
        return Bits();
    }
  }

  void Pair(double& y, double& x) {
    switch (rng_() % 8) {
      case 0:
      case 1:
      case 2:
        y = Uniform(-10, 10);
        x = Uniform(-10, 10);
        return;
      case 3:  // any magnitudes: ratios that underflow or overflow
        y = Binade(-1074, 1023);
        x = Binade(-1074, 1023);
        return;
      case 4: {  // ratios near 0, 1 and infinity
        x = Binade(-100, 100);
        const double k = rng_() % 3 == 0 ? 1 : std::ldexp(1.0, static_cast<int>(rng_() % 120) - 60);
        y = x * k * (1 + Uniform(-1e-6, 1e-6));
        if (rng_() % 2) std::swap(x, y);
        if (rng_() % 2) y = -y;
        return;
      }
      case 5:  // subnormal operands
        y = Binade(-1074, -1000);
        x = rng_() % 2 ? Binade(-1074, -1000) : Uniform(-10, 10);
        if (rng_() % 2) std::swap(x, y);
        return;
      default:
        y = Bits();
        x = Bits();
        return;
    }
  }

 private:
  double Uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(rng_() >> 11) * 0x1.0p-53);
  }
  // A random significand in a random binade of [2^lo, 2^hi], either sign.
  double Binade(int lo, int hi) {
    const int e = lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
    const double m = 1 + static_cast<double>(rng_() >> 12) * 0x1.0p-52;
    const double v = std::ldexp(m, e);
    return rng_() % 2 ? -v : v;
  }
  double Bits() {  // a random finite bit pattern
    for (;;) {
      const std::uint64_t b = rng_();
      double v;
      std::memcpy(&v, &b, sizeof v);
      if (std::isfinite(v)) return v;
    }
  }
  std::mt19937_64 rng_;
};

}  // namespace judge
