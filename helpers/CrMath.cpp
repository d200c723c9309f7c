// CrMath: correctly rounded sin, cos and atan2.
//
// Fast path: argument reduction and evaluation in double-double with a bound
// on the error; when the result rounds the same at both ends of its error
// interval, that is the correctly rounded result. Otherwise (about one call
// in several thousand) the accurate path recomputes in 448-bit fixed point,
// far beyond the precision the hardest known arguments need (~ 2^-125).
// Only IEEE additions, multiplications and divisions of doubles and integer
// arithmetic are used, never fma or the C library's transcendental functions,
// so every platform computes the same bits.
#include "helpers/CrMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

std::atomic<long long> gAccurate{0};
std::atomic<long long> gUndecided{0};

// ---------------------------------------------------------------- double-double

struct DD {
  double h, l;
};

inline DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

inline DD FastTwoSum(double a, double b) {  // |a| >= |b| or a == 0
  const double s = a + b;
  return {s, b - (s - a)};
}

// Veltkamp's split and Dekker's product: exact for |a|, |b| < 2^995 and a
// product above the subnormal range.
inline void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

inline DD TwoProd(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  return {p, e};
}

// The nearest double of h + l when the error of h + l is at most
// |h| rel + abs: both ends of the interval must round alike. The margin
// covers the rounding of l +- err itself; the absolute part is known early.
inline bool Decide(double h, double l, double rel, double abs, double& out) {
  const double e = std::fabs(h) * (rel * 1.0001) + (abs * 1.0001 + 0x1p-1060);
  const double up = h + (l + e);
  const double dn = h + (l - e);
  if (up != dn) return false;
  out = up;
  return true;
}

// ---------------------------------------------------------------- fixed point

// 512-bit unsigned fixed point, little-endian limbs, value = integer / 2^448:
// limb 7 is the integer part.
constexpr int kLimbs = 8;
constexpr int kFrac = 448;

struct Big {
  u64 w[kLimbs];
};

Big Zero() {
  Big r{};
  return r;
}

Big FromInt(u64 v) {
  Big r{};
  r.w[kLimbs - 1] = v;
  return r;
}

bool IsZero(const Big& a) {
  for (u64 v : a.w)
    if (v) return false;
  return true;
}

bool Less(const Big& a, const Big& b) {
  for (int i = kLimbs - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
  return false;
}

Big Add(const Big& a, const Big& b) {
  Big r;
  u64 carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const u128 s = (u128)a.w[i] + b.w[i] + carry;
    r.w[i] = (u64)s;
    carry = (u64)(s >> 64);
  }
  return r;
}

Big Sub(const Big& a, const Big& b) {  // a >= b
  Big r;
  u64 borrow = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const u128 d = (u128)a.w[i] - b.w[i] - borrow;
    r.w[i] = (u64)d;
    borrow = (u64)(d >> 64) & 1;
  }
  return r;
}

// |a - b|, and whether a < b.
Big AbsDiff(const Big& a, const Big& b, bool& negative) {
  negative = Less(a, b);
  return negative ? Sub(b, a) : Sub(a, b);
}

Big Mul(const Big& a, const Big& b) {  // truncated product, the result below 2^64
  u64 p[2 * kLimbs] = {};
  for (int i = 0; i < kLimbs; ++i) {
    if (!a.w[i]) continue;
    u64 carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      const u128 t = (u128)a.w[i] * b.w[j] + p[i + j] + carry;
      p[i + j] = (u64)t;
      carry = (u64)(t >> 64);
    }
    p[i + kLimbs] = carry;
  }
  Big r;
  for (int i = 0; i < kLimbs; ++i) r.w[i] = p[i + kLimbs - 1];
  return r;
}

Big MulSmall(const Big& a, u64 m) {
  Big r;
  u64 carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const u128 t = (u128)a.w[i] * m + carry;
    r.w[i] = (u64)t;
    carry = (u64)(t >> 64);
  }
  return r;
}

Big DivSmall(const Big& a, u64 d) {
  Big r;
  u128 rem = 0;
  for (int i = kLimbs - 1; i >= 0; --i) {
    const u128 cur = (rem << 64) | a.w[i];
    r.w[i] = (u64)(cur / d);
    rem = cur % d;
  }
  return r;
}

Big Shr(const Big& a, int n) {
  Big r{};
  if (n >= 64 * kLimbs) return r;
  const int q = n / 64, s = n % 64;
  for (int i = 0; i + q < kLimbs; ++i) {
    u64 v = a.w[i + q] >> s;
    if (s && i + q + 1 < kLimbs) v |= a.w[i + q + 1] << (64 - s);
    r.w[i] = v;
  }
  return r;
}

// n / d as a fixed-point number below 1 (n < d < 2^126), by long division.
Big DivInt(u128 n, u128 d) {
  Big r{};
  u128 rem = n;
  for (int bit = kFrac - 1; bit >= 0; --bit) {
    rem <<= 1;
    if (rem >= d) {
      rem -= d;
      r.w[bit / 64] |= u64{1} << (bit % 64);
    }
  }
  return r;
}

int TopBit(const Big& a) {  // -1 for zero
  for (int i = kLimbs - 1; i >= 0; --i)
    if (a.w[i]) return 64 * i + 63 - __builtin_clzll(a.w[i]);
  return -1;
}

u64 BitsAt(const Big& a, int lo, int n) {  // n <= 64 bits from bit lo (lo may be negative)
  u64 v = 0;
  for (int k = 0; k < n; ++k) {
    const int b = lo + k;
    if (b < 0 || b >= 64 * kLimbs) continue;
    v |= ((a.w[b / 64] >> (b % 64)) & 1) << k;
  }
  return v;
}

bool BitRangeIs(const Big& a, int lo, int hi, bool one) {  // bits lo..hi all equal one?
  for (int b = lo; b <= hi; ++b)
    if ((((a.w[b / 64] >> (b % 64)) & 1) != 0) != one) return false;
  return true;
}

// Error allowed in the accurate results: 2^kErrBits units of 2^-448.
constexpr int kErrBits = 24;

// The nearest double of (neg ? -1 : 1) * a * 2^(exp2 - 448), subnormals
// included.
double RoundBig(const Big& a, int exp2, bool neg) {
  const int p = TopBit(a);
  if (p < 0) return neg ? -0.0 : 0.0;
  const int e0 = exp2 - kFrac;  // weight of bit 0
  int lsb = p - 52;
  if (lsb + e0 < -1074) lsb = -1074 - e0;
  u64 mant;
  if (lsb <= 0) {
    mant = BitsAt(a, 0, 64) << -lsb;  // exact: fits in 53 bits
  } else {
    mant = BitsAt(a, lsb, p - lsb + 1);
    const bool half = BitsAt(a, lsb - 1, 1);
    // Within the error of the midpoint, the rounding cannot be trusted.
    if (lsb - 2 >= kErrBits && BitRangeIs(a, kErrBits, lsb - 2, !half)) ++gUndecided;
    if (half) {
      const bool sticky = lsb - 2 >= 0 && !BitRangeIs(a, 0, lsb - 2, false);
      if (sticky || (mant & 1)) ++mant;
    }
  }
  const double r = std::ldexp((double)mant, lsb + e0);
  return neg ? -r : r;
}

Big FromDouble(double d) {  // |d| with its last bit at or above 2^-448
  Big r{};
  if (d == 0) return r;
  int e;
  const double f = std::frexp(std::fabs(d), &e);
  const u64 m = (u64)std::ldexp(f, 53);
  const int pos = e - 53 + kFrac;  // bit index of m's lowest bit
  for (int k = 0; k < 53; ++k)
    if ((m >> k) & 1) r.w[(pos + k) / 64] |= u64{1} << ((pos + k) % 64);
  return r;
}

DD ToDD(const Big& a) {
  const double h = RoundBig(a, 0, false);
  bool neg;
  const Big rest = AbsDiff(a, FromDouble(h), neg);
  return {h, RoundBig(rest, 0, neg)};
}

// floor(2/pi * 2^1536), little-endian.
constexpr u64 kTwoOverPi[24] = {
    0x06061556ca73a8c9ull, 0x8dffd8804d732731ull, 0x6599855f14a06840ull, 0xa9e391615ee61b08ull,
    0xf0cfbc209af4361dull, 0x56033046fc7b6babull, 0x6bfb5fb11f8d5d08ull, 0x3d0739f78a5292eaull,
    0x7527bac7ebe5f17bull, 0x4f463f669e5fea2dull, 0x6d367ecf27cb09b7ull, 0xef2f118b5a0a6d1full,
    0x1ff897ffde05980full, 0x9c845f8bbdf9283bull, 0x3991d639835339f4ull, 0xe99c7026b45f7e41ull,
    0xe88235f52ebb4484ull, 0xfe1deb1cb129a73eull, 0x06492eea09d1921cull, 0xb7246e3a424dd2e0ull,
    0xfe5163abdebbc561ull, 0xdb6295993c439041ull, 0xfc2757d1f534ddc0ull, 0xa2f9836e4e441529ull};

// floor(pi/2 * 2^448).
constexpr Big kPiOver2 = {{0x605614dbe4be286eull, 0xdf2a33679a748636ull, 0xa29410f31c6809bbull,
                           0x04177d4c76273644ull, 0x52049c1114cf98e8ull, 0x898cc51701b839a2ull,
                           0x921fb54442d18469ull, 0x0000000000000001ull}};

// |x| * 2/pi = 4n + q + f with 0 <= f < 1 (448 bits of f; Payne and Hanek's
// reduction: only the bits of 2/pi that matter modulo 4 enter the product).
void ReduceBig(double ax, Big& f, int& q) {
  int ex;
  const double fr = std::frexp(ax, &ex);
  const u64 m = (u64)std::ldexp(fr, 53);
  const int e = ex - 53;  // ax = m * 2^e
  const int j1 = e + kFrac + 64;
  const int j0 = e - 1 > 1 ? e - 1 : 1;
  // W = bits j0..j1 of 2/pi (bit j weighs 2^-j) = (T >> (1536 - j1)) mod 2^(j1 - j0 + 1)
  constexpr int kW = 10;
  u64 w[kW] = {};
  const int shift = 1536 - j1;
  const int nbits = j1 - j0 + 1;
  for (int k = 0; k < kW; ++k) {
    const int b = shift + 64 * k;
    const int qi = b / 64, s = b % 64;
    u64 v = qi < 24 ? kTwoOverPi[qi] >> s : 0;
    if (s && qi + 1 < 24) v |= kTwoOverPi[qi + 1] << (64 - s);
    const int left = nbits - 64 * k;
    if (left <= 0)
      v = 0;
    else if (left < 64)
      v &= (u64{1} << left) - 1;
    w[k] = v;
  }
  // P = m * W; y * 2^448 = P >> 64 modulo 2^450.
  u64 p[kW + 1] = {};
  u64 carry = 0;
  for (int k = 0; k < kW; ++k) {
    const u128 t = (u128)w[k] * m + carry;
    p[k] = (u64)t;
    carry = (u64)(t >> 64);
  }
  p[kW] = carry;
  for (int k = 0; k < kLimbs; ++k) f.w[k] = p[k + 1];
  q = (int)(f.w[kLimbs - 1] & 3);
  f.w[kLimbs - 1] = 0;
}

// sin (odd) or cos of 0 <= r <= pi/4 by its Taylor series.
Big SinOrCosFixed(const Big& r, bool odd) {
  const Big r2 = Mul(r, r);
  Big s = odd ? r : FromInt(1);
  Big term = s;
  bool sub = true;
  for (u64 k = odd ? 2 : 1;; k += 2) {
    term = DivSmall(Mul(term, r2), k * (k + 1));
    if (IsZero(term)) break;
    s = sub ? Sub(s, term) : Add(s, term);
    sub = !sub;
  }
  return s;
}

// atan of 0 <= t <= 1/256 (or more, more slowly) by its Taylor series.
Big AtanFixed(const Big& t) {
  const Big t2 = Mul(t, t);
  Big s = t, p = t;
  bool sub = true;
  for (u64 k = 3;; k += 2) {
    p = Mul(p, t2);
    const Big term = DivSmall(p, k);
    if (IsZero(term)) break;
    s = sub ? Sub(s, term) : Add(s, term);
    sub = !sub;
  }
  return s;
}

// atan(p / q) by Euler's series, which needs small-integer steps only:
// atan x = sum (2^2n (n!)^2 / (2n+1)!) x^(2n+1) / (1 + x^2)^(n+1).
Big AtanRational(u64 p, u64 q) {
  const u64 d = p * p + q * q;
  Big a = DivSmall(FromInt(p * q), d);
  Big sum = a;
  for (u64 n = 1;; ++n) {
    a = DivSmall(MulSmall(a, 2 * n * p * p), (2 * n + 1) * d);
    if (IsZero(a)) break;
    sum = Add(sum, a);
  }
  return sum;
}

// ---------------------------------------------------------------- tables

constexpr int kSinSteps = 256;  // sin and cos at i / 256, 0 <= i <= 202
constexpr int kSinCount = 203;
constexpr int kAtanSteps = 128;  // atan at i / 128, 0 <= i <= 128
constexpr int kAtanCount = 129;

// A value in double-double, its leading part also split in two halves of 26
// bits for exact products.
struct Half {
  double h, l, hi, lo;
};

// sin a, cos a and -sin a, side by side so that the quadrant picks the pair
// (u, v) by index.
struct Entry {
  Half v[3];
};

struct Tables {
  Entry sinCos[kSinCount];
  DD atanQ[4][kAtanCount];  // atan c, pi - atan c, pi/2 - atan c, pi/2 + atan c
  Big atanBig[kAtanCount];
};

Tables Build() {
  Tables t;
  for (int i = 0; i < kSinCount; ++i) {
    const Big a = DivSmall(FromInt(i), kSinSteps);
    const DD sa = ToDD(SinOrCosFixed(a, true)), ca = ToDD(SinOrCosFixed(a, false));
    Entry& e = t.sinCos[i];
    e.v[0] = {sa.h, sa.l, 0, 0};
    e.v[1] = {ca.h, ca.l, 0, 0};
    Split(sa.h, e.v[0].hi, e.v[0].lo);
    Split(ca.h, e.v[1].hi, e.v[1].lo);
    e.v[2] = {-e.v[0].h, -e.v[0].l, -e.v[0].hi, -e.v[0].lo};
  }
  for (int i = 0; i < kAtanCount; ++i) {
    t.atanBig[i] = i ? AtanRational(i, kAtanSteps) : Zero();
    const Big& a = t.atanBig[i];
    t.atanQ[0][i] = ToDD(a);
    t.atanQ[1][i] = ToDD(Sub(Add(kPiOver2, kPiOver2), a));
    t.atanQ[2][i] = ToDD(Sub(kPiOver2, a));
    t.atanQ[3][i] = ToDD(Add(kPiOver2, a));
  }
  return t;
}

const Tables& Tab() {
  static const Tables t = Build();
  return t;
}

// ---------------------------------------------------------------- sin, cos accurate

// sin (want_cos false) or cos of x, |x| >= 2^-27.
[[gnu::noinline, gnu::cold]] double SinCosAccurate(double x, bool want_cos) {
  ++gAccurate;
  const double ax = std::fabs(x);
  Big f;
  int q;
  ReduceBig(ax, f, q);
  bool rneg = false;
  if (f.w[kLimbs - 2] >> 63) {  // f >= 1/2: reduce to 1 - f, one quadrant on
    f = Sub(FromInt(1), f);
    rneg = true;
    q = (q + 1) & 3;
  }
  const Big r = Mul(f, kPiOver2);
  if (want_cos) q = (q + 1) & 3;
  // sin(q pi/2 + r): q = 0: sin r, 1: cos r, 2: -sin r, 3: -cos r; r < 0 when rneg
  bool neg = q >= 2;
  const bool odd = q == 0 || q == 2;
  if (odd && rneg) neg = !neg;
  if (!want_cos && x < 0) neg = !neg;
  return RoundBig(SinOrCosFixed(r, odd), 0, neg);
}

// ---------------------------------------------------------------- sin, cos fast

constexpr double kInvPiO2 = 0x1.45f306dc9c883p-1;
constexpr double kP1 = 0x1.921fb544p+0;        // pi/2 in three pieces: 33 bits,
constexpr double kP2 = 0x1.0b4611a6p-34;       // 33 bits
constexpr double kP3 = 0x1.3198a2e037073p-69;  // and 53 bits; the rest < 1.01e-37
constexpr double kCodyWaiteLimit = 0x1p19;     // k * kP1 and k * kP2 exact below
constexpr double kRelErr = 0x1p-67;            // relative error of the sin and cos evaluation
constexpr double kAtanRelErr = 0x1p-66;        // and of atan's

// x reduced by all the bits of 2/pi: r = |x| - k pi/2 (double-double, error
// at most *err), q = k mod 4. Out of line: the program's angles rarely need it.
[[gnu::noinline, gnu::cold]] void ReduceHuge(double ax, DD& r, double& err, int& q) {
  Big f;
  ReduceBig(ax, f, q);
  bool neg = false;
  if (f.w[kLimbs - 2] >> 63) {
    f = Sub(FromInt(1), f);
    neg = true;
    q = (q + 1) & 3;
  }
  r = ToDD(Mul(f, kPiOver2));
  if (neg) r = {-r.h, -r.l};
  err = std::fabs(r.h) * 0x1p-104;
}

// x (|x| < kCodyWaiteLimit) reduced to r = |x| - k pi/2 (double-double,
// error at most *err), q = k mod 4; near is r after the first two pieces
// (within 2^-48 of r.h), early enough to pick the table point from.
[[gnu::always_inline]] inline void ReduceFast(double ax, DD& r, double& near, double& err, int& q) {
  const double kd = (ax * kInvPiO2 + 0x1.8p52) - 0x1.8p52;
  q = (int)kd & 3;
  // ax - k kP1 is exact (Sterbenz: k kP1 lies within a factor 2 of ax), so
  // is k kP2; k kP3 < 2^-50 is rounded by less than 2^-103, and so is the
  // sum of the low parts.
  const DD b = TwoSum(ax - kd * kP1, -kd * kP2);
  r = TwoSum(b.h, b.l - kd * kP3);
  near = b.h;
  err = kd * 1.01e-37 + 0x1p-100;
}

// r (|r| <= pi/4 + tiny, r.l at most half an ulp of r.h) as a + t + tl:
// a = i/256 from the table, t = |r.h| - a exact (Sterbenz), |t| <= 2^-9 (1 + 2^-11),
// tl = +-r.l. sin t = t + t ps and cos t = 1 + pc are short polynomials in
// plain double (their terms lie 2^-20 below the result; the dropped ones
// below 2^-90 t); tl enters by the derivative.
struct Reduced {
  const Entry* e;
  double t, th, tt, ps, pc, tl;
  int rneg;  // r < 0
};

[[gnu::always_inline]] inline Reduced Prepare(const DD& r, double near) {
  Reduced d;
  d.rneg = r.h < 0;
  const double rh = std::fabs(r.h);
  d.tl = (1 - 2 * d.rneg) * r.l;  // no branch: the sign is unpredictable
  // |near| * 256 (1 - 2^-20) rounded to the nearest integer, so that
  // |rh - a| <= 2^-9 (1 + 2^-11) and rh lies within a factor 2 of a when
  // i > 0: i = 1 needs |near| > 2^-9 (1 + 2^-20), so rh > 2^-9.
  const double id = (std::fabs(near) * (kSinSteps * (1 - 0x1p-20)) + 0x1.8p52) - 0x1.8p52;
  d.e = &Tab().sinCos[(int)id];
  d.t = rh - id * (1.0 / kSinSteps);
  Split(d.t, d.th, d.tt);
  const double t2 = d.t * d.t;
  d.ps = t2 * (-0x1.5555555555555p-3 + t2 * (0x1.1111111111111p-7 + t2 * -0x1.a01a01a01a01ap-13));
  d.pc = t2 * (-0.5 + t2 * (0x1.5555555555555p-5 + t2 * -0x1.6c16c16c16c17p-10));
  return d;
}

// sin(a + t + tl) (odd 0) or cos(a + t + tl) (odd 1) in double-double, as
// u + v t + v t ps + u pc + (v - u t) tl with (u, v) = (sin a, cos a) or
// (cos a, -sin a): one exact product, v t, with the presplit table entry.
// Relative error below 2^-69.
[[gnu::always_inline]] inline DD Kernel(const Reduced& d, int odd) {
  const Half& U = d.e->v[odd];
  const Half& V = d.e->v[odd + 1];
  const double p = V.h * d.t;
  const double pl = ((V.hi * d.th - p) + V.hi * d.tt + V.lo * d.th) + V.lo * d.tt;
  const DD s1 = FastTwoSum(U.h, p);  // sin a >= 2^-9 >= |p| or 0; cos a > 0.7
  // Summed as a tree for a shorter chain; the largest low term, u pc (below
  // 2^-18 of the result), enters in the last two additions only.
  const double sl =
      ((s1.l + pl) + (U.l + V.l * d.t)) + ((p * d.ps + (V.h - U.h * d.t) * d.tl) + U.h * d.pc);
  return FastTwoSum(s1.h, sl);
}

// sin(q pi/2 + r), negated when flip, as sg v: no branch on the quadrant,
// whose choice is unpredictable. The sign is put on after rounding, which
// is the same as before: rounding to nearest is symmetric.
[[gnu::always_inline]] inline DD Quadrant(const Reduced& d, int q, int flip, double& sg) {
  const int odd = q & 1;
  // q = 0: sin r, 1: cos r, 2: -sin r, 3: -cos r; sin r = -sin |r|
  const int neg = ((q >> 1) & 1) ^ (d.rneg & (odd ^ 1)) ^ flip;
  sg = 1 - 2 * neg;
  return Kernel(d, odd);
}

inline bool Special(double x, double& out) {  // infinities and NaN
  if (std::isfinite(x)) return false;
  out = x - x;  // NaN for an infinity; a NaN stays itself
  return true;
}

// sin x (want_cos false) or cos x from x's reduction.
[[gnu::always_inline]] inline double SinOrCos(double x, const DD& r, double near, double err, int q,
                                              bool want_cos) {
  const Reduced d = Prepare(r, near);
  double sg;
  const DD v = want_cos ? Quadrant(d, q + 1, 0, sg) : Quadrant(d, q, x < 0, sg);
  double out;
  if (Decide(v.h, v.l, kRelErr, err, out)) return sg * out;
  return SinCosAccurate(x, want_cos);
}

// The same for |x| >= kCodyWaiteLimit, out of line: the program's angles
// rarely need it.
[[gnu::noinline, gnu::cold]] double SinOrCosHuge(double x, bool want_cos) {
  DD r;
  double err;
  int q;
  ReduceHuge(std::fabs(x), r, err, q);
  return SinOrCos(x, r, r.h, err, q, want_cos);
}

// ---------------------------------------------------------------- atan2

constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr DD kPiO2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// The C library's results where an operand is zero, infinite or NaN.
bool Atan2Special(double y, double x, double& out) {
  if (std::isfinite(x) && std::isfinite(y) && x != 0 && y != 0) return false;
  if (std::isnan(x) || std::isnan(y)) {
    out = x + y;
    return true;
  }
  const double pi = kPi.h, pio2 = kPiO2.h;
  if (y == 0) {
    out = std::signbit(x) ? std::copysign(pi, y) : y;
    return true;
  }
  if (std::isinf(y)) {
    if (std::isinf(x))
      out = std::copysign(x > 0 ? 0x1.921fb54442d18p-1 : 0x1.2d97c7f3321d2p+1, y);
    else
      out = std::copysign(pio2, y);
    return true;
  }
  if (std::isinf(x)) {
    out = x > 0 ? std::copysign(0.0, y) : std::copysign(pi, y);
    return true;
  }
  if (x == 0) {
    out = std::copysign(pio2, y);
    return true;
  }
  return false;
}

// |v| = m 2^e with 2^52 <= m < 2^53 (subnormals too).
void Decompose(double v, u64& m, int& e) {
  int ex;
  const double f = std::frexp(std::fabs(v), &ex);
  m = (u64)std::ldexp(f, 53);
  e = ex - 53;
}

[[gnu::noinline, gnu::cold]] double Atan2AccurateFinite(double y, double x) {
  ++gAccurate;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool swapped = ay > ax;
  u64 ma, mb;
  int ea, eb;
  Decompose(swapped ? ax : ay, ma, ea);
  Decompose(swapped ? ay : ax, mb, eb);
  const int d = ea - eb;  // z = ma / mb * 2^d <= 1, so d <= 0
  const bool alone = !swapped && x > 0;
  const bool neg = y < 0;
  Big theta;  // atan z in fixed point (absolute)
  if (d <= -20) {
    // atan z = z (1 - z^2/3 + z^4/5 ...), with z = Z 2^d in relative terms.
    const Big Z = DivSmall(FromInt(ma), mb);
    const Big w = Shr(Mul(Z, Z), -2 * d);
    Big s = FromInt(1), p = FromInt(1);
    bool sub = true;
    for (u64 k = 3;; k += 2) {
      p = Mul(p, w);
      const Big term = DivSmall(p, k);
      if (IsZero(term)) break;
      s = sub ? Sub(s, term) : Add(s, term);
      sub = !sub;
    }
    Big v = Mul(Z, s);
    if (IsZero(w)) {
      // z^2 below 2^-448: the sum stopped at z itself, which may be an exact
      // midpoint (a subnormal quotient). atan z lies below z; a step of 2^30
      // units shows that side, and a quotient that is no midpoint lies
      // farther than 2^-107 z from one.
      Big step{};
      step.w[0] = u64{1} << 30;
      v = Sub(v, step);
    }
    if (alone) return RoundBig(v, d, neg);
    theta = Shr(v, -d);
  } else {
    // atan z = atan c + atan t, c = i/128, t = (z - c) / (1 + c z), in integers.
    const double zd = std::ldexp((double)ma / (double)mb, d);
    const u64 i = (u64)(zd * kAtanSteps + 0.5);
    const u128 A = (u128)ma * kAtanSteps;       // 128 z * mb 2^-d
    const u128 B = (u128)i * ((u128)mb << -d);  // i * mb 2^-d
    const u128 den = ((u128)mb << -d) * kAtanSteps + (u128)i * ma;
    const bool tneg = A < B;
    const Big t = DivInt(tneg ? B - A : A - B, den);
    const Big at = AtanFixed(t);
    const Big& ac = Tab().atanBig[i];
    theta = tneg ? Sub(ac, at) : Add(ac, at);
  }
  if (swapped) theta = Sub(kPiOver2, theta);
  if (x < 0) theta = Sub(Add(kPiOver2, kPiOver2), theta);
  return RoundBig(theta, 0, neg);
}

}  // namespace

// ---------------------------------------------------------------- public

double CrSin(double x) {
  double out;
  if (Special(x, out)) return out;
  const double ax = std::fabs(x);
  if (ax < 0x1p-26) return x;  // x - x^3/6 rounds to x
  if (ax >= kCodyWaiteLimit) return SinOrCosHuge(x, false);
  DD r;
  double near, err;
  int q;
  ReduceFast(ax, r, near, err, q);
  return SinOrCos(x, r, near, err, q, false);
}

double CrCos(double x) {
  double out;
  if (Special(x, out)) return out;
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return 1.0;  // 1 - x^2/2 rounds to 1
  if (ax >= kCodyWaiteLimit) return SinOrCosHuge(x, true);
  DD r;
  double near, err;
  int q;
  ReduceFast(ax, r, near, err, q);
  return SinOrCos(x, r, near, err, q, true);
}

void CrSinCos(double x, double& s, double& c) {
  if (Special(x, s)) {
    c = s;
    return;
  }
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) {
    s = x;
    c = 1.0;
    return;
  }
  if (ax < 0x1p-26) {
    s = x;
    c = CrCos(x);
    return;
  }
  if (ax >= kCodyWaiteLimit) {
    s = SinOrCosHuge(x, false);
    c = SinOrCosHuge(x, true);
    return;
  }
  DD r;
  double near, err;
  int q;
  ReduceFast(ax, r, near, err, q);
  const Reduced d = Prepare(r, near);
  double sgs, sgc;
  const DD vs = Quadrant(d, q, x < 0, sgs);
  const DD vc = Quadrant(d, q + 1, 0, sgc);
  if (Decide(vs.h, vs.l, kRelErr, err, s))
    s = sgs * s;
  else
    s = SinCosAccurate(x, false);
  if (Decide(vc.h, vc.l, kRelErr, err, c))
    c = sgc * c;
  else
    c = SinCosAccurate(x, true);
}

double CrAtan2(double y, double x) {
  double out;
  if (Atan2Special(y, x, out)) return out;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool swapped = ay > ax;
  const bool alone = !swapped && x > 0;
  double a = std::min(ax, ay), b = std::max(ax, ay);  // no branch: unpredictable
  if (a < 0x1p-400 || b > 0x1p400) {
    // Scaled by a power of two so that b is in [1, 2): the quotient is the
    // same, and the exact products below neither overflow nor underflow.
    int eb;
    std::frexp(b, &eb);
    b = std::ldexp(b, 1 - eb);
    a = std::ldexp(a, 1 - eb);
  }
  // The result is T + sg atan t with T = base + sg atan c from the table:
  // base is 0, pi/2 or pi and sg +-1 by the quadrant, so that no branch
  // depends on it (it is unpredictable).
  const int sw = swapped, xn = x < 0;
  const double sg = 1 - 2 * (sw ^ xn);
  int i = 0;
  double th = 0, low = 0, abs = 0;  // abs: the error bound before the quadrant
  if (a < 0x1p-900 * b) {
    // atan z below 2^-899: alone it needs the accurate path (subnormal
    // results), next to pi/2 or pi it vanishes.
    if (alone) return Atan2AccurateFinite(y, x);
    abs = 0x1p-899;
  } else {
    // atan z = atan c + atan t, c = i/128 nearest to z, t = (a - c b) / (b + c a)
    // straight from the operands: c has 8 bits, so c times either half of a
    // split operand is exact.
    const double zh = a / b;
    double id = (zh * kAtanSteps + 0x1.8p52) - 0x1.8p52;  // nearest integer
    if (id == 1 && zh < 0x1.4p-8) id = 0;                 // keeps a >= 5/8 c b (Sterbenz) for i = 1
    i = (int)id;
    const double c = id * (1.0 / kAtanSteps);
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    // a - c bh is exact (Sterbenz: c bh lies within 5/8 and 3/2 of a), and so
    // is the numerator in double-double.
    const DD num = TwoSum(a - c * bh, -(c * bl));
    const DD d1 = TwoSum(b, c * ah);
    const DD den = FastTwoSum(d1.h, d1.l + c * al);  // rounded by < 2^-79 den
    th = num.h / den.h;
    const double inv = 1.0 / den.h;
    const DD pt = TwoProd(th, den.h);
    const double tl = (((num.h - pt.h) - pt.l) + num.l - th * den.l) * inv;
    // atan(th + tl) = th + th pa(th^2) + tl (1 - th^2) up to tl th^4 (below
    // 2^-78 th): the polynomial needs th only, so it runs while tl is formed.
    // Estrin's scheme for a shorter chain.
    const double t2 = th * th;
    const double t4 = t2 * t2;
    const double pa =
        t2 *
        ((-0x1.5555555555555p-2 + t2 * 0x1.999999999999ap-3) +
         t4 * ((-0x1.2492492492492p-3 + t2 * 0x1.c71c71c71c71cp-4) + t4 * -0x1.745d1745d1746p-4));
    low = th * pa + tl * (1 - t2);
    // Its error below 2^-66 atan z, and atan z <= z (zh rounds z by less
    // than Decide's margin).
    abs = kAtanRelErr * zh;
  }
  const DD T = Tab().atanQ[2 * sw + xn][i];
  const DD s = FastTwoSum(T.h, sg * th);  // |T| > |t| (T >= pi/4 or atan c), or T = 0
  const DD theta = FastTwoSum(s.h, s.l + (T.l + sg * low));
  // The sign of y after rounding, which is symmetric.
  if (Decide(theta.h, theta.l, 0x1p-100, abs, out)) return std::copysign(1.0, y) * out;
  return Atan2AccurateFinite(y, x);
}

// ---------------------------------------------------------------- arrays

namespace {

// Elements per pass; the passes' arrays stay on the stack.
constexpr int kChunk = 32;

// The fast paths over up to kChunk elements, in passes of plain loops: the
// arithmetic passes have no branch and no table access, so that the
// compiler may take two elements per instruction and the processor overlap
// the elements' chains; the table reads have a pass of their own. An
// element outside the fast path's range is computed on harmless operands
// and marked, like one whose rounding the fast path cannot decide: it takes
// the single call afterwards. A correctly rounded result is unique, so the
// bits are those of the single call either way.
void SinCosChunk(const double* t, double* s, double* c, int n) {
  double kd[kChunk], rh[kChunk], rl[kChunk], id[kChunk];
  for (int i = 0; i < n; ++i) {
    const double ax = std::fabs(t[i]);
    const double k = (ax * kInvPiO2 + 0x1.8p52) - 0x1.8p52;
    const DD b = TwoSum(ax - k * kP1, -k * kP2);
    const DD r = TwoSum(b.h, b.l - k * kP3);
    kd[i] = k;
    rh[i] = r.h;
    rl[i] = r.l;
    id[i] = (std::fabs(b.h) * (kSinSteps * (1 - 0x1p-20)) + 0x1.8p52) - 0x1.8p52;
  }
  // sin a and cos a of each element's table point, each with its halves.
  double sa[4][kChunk], ca[4][kChunk];
  const Entry* tab = Tab().sinCos;
  for (int i = 0; i < n; ++i) {
    const double ax = std::fabs(t[i]);
    const bool fast = ax >= 0x1p-26 && ax < kCodyWaiteLimit;
    const Entry& e = tab[fast ? (int)id[i] : 0];
    sa[0][i] = e.v[0].h, sa[1][i] = e.v[0].l, sa[2][i] = e.v[0].hi, sa[3][i] = e.v[0].lo;
    ca[0][i] = e.v[1].h, ca[1][i] = e.v[1].l, ca[2][i] = e.v[1].hi, ca[3][i] = e.v[1].lo;
  }
  double redoS[kChunk], redoC[kChunk];
  for (int i = 0; i < n; ++i) {
    const double x = t[i], ax = std::fabs(x);
    const bool fast = (ax >= 0x1p-26) & (ax < kCodyWaiteLimit);
    const double k = kd[i];
    const bool rneg = rh[i] < 0;
    const double tl = rneg ? -rl[i] : rl[i];
    const double tt = std::fabs(rh[i]) - id[i] * (1.0 / kSinSteps);
    double th, tlo;
    Split(tt, th, tlo);
    const double t2 = tt * tt;
    const double ps =
        t2 * (-0x1.5555555555555p-3 + t2 * (0x1.1111111111111p-7 + t2 * -0x1.a01a01a01a01ap-13));
    const double pc = t2 * (-0.5 + t2 * (0x1.5555555555555p-5 + t2 * -0x1.6c16c16c16c17p-10));
    // Kernel's sum with (u, v) = (sin a, cos a): sin(a + t), and with
    // (cos a, -sin a): cos(a + t).
    DD kS, kC;
    {
      const double uh = sa[0][i], ul = sa[1][i], vh = ca[0][i], vl = ca[1][i];
      const double p = vh * tt;
      const double pl = ((ca[2][i] * th - p) + ca[2][i] * tlo + ca[3][i] * th) + ca[3][i] * tlo;
      const DD s1 = FastTwoSum(uh, p);
      const double sl = ((s1.l + pl) + (ul + vl * tt)) + ((p * ps + (vh - uh * tt) * tl) + uh * pc);
      kS = FastTwoSum(s1.h, sl);
    }
    {
      const double uh = ca[0][i], ul = ca[1][i], vh = -sa[0][i], vl = -sa[1][i];
      const double p = vh * tt;
      const double pl = ((-sa[2][i] * th - p) + -sa[2][i] * tlo + -sa[3][i] * th) + -sa[3][i] * tlo;
      const DD s1 = FastTwoSum(uh, p);
      const double sl = ((s1.l + pl) + (ul + vl * tt)) + ((p * ps + (vh - uh * tt) * tl) + uh * pc);
      kC = FastTwoSum(s1.h, sl);
    }
    // k mod 4 without integers or branches: k minus 4 times the integer
    // nearest to k / 4, from -2 to 2, where -1 stands for 3 and -2 for 2.
    const double q = k - 4 * ((k * 0.25 + 0x1.8p52) - 0x1.8p52);
    const bool odd = (q == 1) | (q == -1);
    const bool two = (q == 2) | (q == -2);
    // As Quadrant: sin takes q, cos q + 1; sin r = -sin |r|.
    const bool negS = (two | (q == -1)) ^ (rneg & !odd) ^ (x < 0);
    const bool negC = ((q == 1) | two) ^ (rneg & odd);
    const DD vs = odd ? kC : kS;
    const DD vc = odd ? kS : kC;
    const double err = k * 1.01e-37 + 0x1p-100;
    const double eAbs = err * 1.0001 + 0x1p-1060;
    const double es = std::fabs(vs.h) * (kRelErr * 1.0001) + eAbs;
    const double ec = std::fabs(vc.h) * (kRelErr * 1.0001) + eAbs;
    const double upS = vs.h + (vs.l + es), dnS = vs.h + (vs.l - es);
    const double upC = vc.h + (vc.l + ec), dnC = vc.h + (vc.l - ec);
    s[i] = (negS ? -1.0 : 1.0) * upS;
    c[i] = (negC ? -1.0 : 1.0) * upC;
    redoS[i] = (upS != dnS) | !fast ? 1.0 : 0.0;
    redoC[i] = (upC != dnC) | !fast ? 1.0 : 0.0;
  }
  for (int i = 0; i < n; ++i) {
    if (redoS[i] != 0) s[i] = CrSin(t[i]);
    if (redoC[i] != 0) c[i] = CrCos(t[i]);
  }
}

void Atan2Chunk(const double* y, const double* x, double* out, int n) {
  // Zeros, infinities, NaN and the operands that CrAtan2 scales take the
  // single call; they run through the passes as they are.
  double a[kChunk], b[kChunk], zh[kChunk], id[kChunk];
  for (int i = 0; i < n; ++i) {
    const double ay = std::fabs(y[i]), ax = std::fabs(x[i]);
    a[i] = ay < ax ? ay : ax;
    b[i] = ay < ax ? ax : ay;
    zh[i] = a[i] / b[i];
    id[i] = (zh[i] * kAtanSteps + 0x1.8p52) - 0x1.8p52;
  }
  for (int i = 0; i < n; ++i)
    if (id[i] == 1 && zh[i] < 0x1.4p-8) id[i] = 0;
  double th[kChunk], low[kChunk];
  for (int i = 0; i < n; ++i) {
    const double cc = id[i] * (1.0 / kAtanSteps);
    double ah, al, bh, bl;
    Split(a[i], ah, al);
    Split(b[i], bh, bl);
    const DD num = TwoSum(a[i] - cc * bh, -(cc * bl));
    const DD d1 = TwoSum(b[i], cc * ah);
    const DD den = FastTwoSum(d1.h, d1.l + cc * al);
    const double q = num.h / den.h;
    const double inv = 1.0 / den.h;
    const DD pt = TwoProd(q, den.h);
    const double ql = (((num.h - pt.h) - pt.l) + num.l - q * den.l) * inv;
    const double t2 = q * q;
    const double t4 = t2 * t2;
    const double pa =
        t2 *
        ((-0x1.5555555555555p-2 + t2 * 0x1.999999999999ap-3) +
         t4 * ((-0x1.2492492492492p-3 + t2 * 0x1.c71c71c71c71cp-4) + t4 * -0x1.745d1745d1746p-4));
    th[i] = q;
    low[i] = q * pa + ql * (1 - t2);
  }
  double tH[kChunk], tL[kChunk];
  const Tables& tab = Tab();
  for (int i = 0; i < n; ++i) {
    const bool fast = a[i] >= 0x1p-400 && b[i] <= 0x1p400;
    const int col = 2 * (std::fabs(y[i]) > std::fabs(x[i])) + (x[i] < 0);
    const DD& T = tab.atanQ[col][fast ? (int)id[i] : 0];
    tH[i] = T.h;
    tL[i] = T.l;
  }
  double redo[kChunk];
  for (int i = 0; i < n; ++i) {
    // The quadrant's sign, as in CrAtan2.
    const bool sw = std::fabs(y[i]) > std::fabs(x[i]), xn = x[i] < 0;
    const double sg = sw ^ xn ? -1.0 : 1.0;
    const DD s = FastTwoSum(tH[i], sg * th[i]);
    const DD theta = FastTwoSum(s.h, s.l + (tL[i] + sg * low[i]));
    const double e =
        std::fabs(theta.h) * (0x1p-100 * 1.0001) + (kAtanRelErr * zh[i] * 1.0001 + 0x1p-1060);
    const double up = theta.h + (theta.l + e), dn = theta.h + (theta.l - e);
    out[i] = std::copysign(1.0, y[i]) * up;
    const bool fast = (a[i] >= 0x1p-400) & (b[i] <= 0x1p400);
    redo[i] = (up != dn) | !fast ? 1.0 : 0.0;
  }
  for (int i = 0; i < n; ++i)
    if (redo[i] != 0) out[i] = CrAtan2(y[i], x[i]);
}

}  // namespace

void CrSinCosN(const double* t, double* s, double* c, int n) {
  for (int i = 0; i < n; i += kChunk)
    SinCosChunk(t + i, s + i, c + i, n - i < kChunk ? n - i : kChunk);
}

void CrAtan2N(const double* y, const double* x, double* out, int n) {
  for (int i = 0; i < n; i += kChunk)
    Atan2Chunk(y + i, x + i, out + i, n - i < kChunk ? n - i : kChunk);
}

namespace crmath_detail {

double SinAccurate(double x) {
  double out;
  if (Special(x, out)) return out;
  if (std::fabs(x) < 0x1p-26) return x;
  return SinCosAccurate(x, false);
}

double CosAccurate(double x) {
  double out;
  if (Special(x, out)) return out;
  if (std::fabs(x) < 0x1p-27) return 1.0;
  return SinCosAccurate(x, true);
}

double Atan2Accurate(double y, double x) {
  double out;
  if (Atan2Special(y, x, out)) return out;
  return Atan2AccurateFinite(y, x);
}

long long AccurateCalls() { return gAccurate.load(); }
long long UndecidedCalls() { return gUndecided.load(); }

}  // namespace crmath_detail
