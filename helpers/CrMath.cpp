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
#include <bit>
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
constexpr void Split(double a, double& hi, double& lo) {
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

// The rounding test. h + l, whose error is at most e0, is rounded at both
// ends of h + l +- e, e chosen so that the ends, after the rounding of
// l +- e, lie beyond h + l +- e0; where they agree, that is the nearest
// double of h + l, since rounding is monotonic.
struct Ends {
  double up, dn;
};

inline Ends RoundEnds(double h, double l, double e) { return {h + (l + e), h + (l - e)}; }

inline bool Decide(double h, double l, double e, double& out) {
  const Ends x = RoundEnds(h, l, e);
  if (x.up != x.dn) return false;
  out = x.up;
  return true;
}

// e for a normalised h + l with e0 = |h| rel + abs: the margin covers the
// rounding of l +- e; the absolute part is known early.
inline double DecideBound(double h, double rel, double abs) {
  return std::fabs(h) * (rel * 1.0001) + (abs * 1.0001 + 0x1p-1060);
}

// e for an h + l that need not be normalised, |l| <= 2^-17 |h|, with e0 =
// |h| rel + abs and rel >= 2^-68: e = 1.5 e0. l +- e rounds by at most
// 2^-53 (|l| + e) <= 2^-70 |h| + 2^-53 e, below the margin e0 / 2 >= 2^-69
// |h|.
inline double SumBound(double h, double rel, double abs) {
  return std::fabs(h) * (rel * 1.5) + (abs * 1.5 + 0x1p-1060);
}

constexpr u64 kSignBit = u64{1} << 63;

// a with its sign flipped where mask has the sign bit: no branch and no
// conversion, as the sign is unpredictable.
inline double FlipSign(double a, u64 mask) {
  return std::bit_cast<double>(std::bit_cast<u64>(a) ^ (mask & kSignBit));
}

// The sign bit of v as 0 or 1 (-0 counts as negative).
inline u64 SignOf(double v) { return std::bit_cast<u64>(v) >> 63; }

// a where pick is 1, b where it is 0, by the bits: no branch, and no
// comparison of 64-bit integers, which the vector instructions of the array
// form lack.
inline double Blend(u64 pick, double a, double b) {
  const u64 m = 0 - pick;
  return std::bit_cast<double>((std::bit_cast<u64>(a) & m) | (std::bit_cast<u64>(b) & ~m));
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

// The double-length product of a and b, less the partial products below limb
// kLimbs - 2: each is below one unit of the high half, so that the high half
// lies fewer than 24 units below the exact product's, far within kErrBits.
[[gnu::always_inline]] inline void TruncatedProduct(const Big& a, const Big& b,
                                                    u64 (&p)[2 * kLimbs]) {
  for (int i = 0; i < kLimbs; ++i) {
    if (!a.w[i]) continue;
    u64 carry = 0;
    for (int j = std::max(0, kLimbs - 2 - i); j < kLimbs; ++j) {
      const u128 t = (u128)a.w[i] * b.w[j] + p[i + j] + carry;
      p[i + j] = (u64)t;
      carry = (u64)(t >> 64);
    }
    p[i + kLimbs] = carry;
  }
}

// The product's high half, truncated (TruncatedProduct).
Big Mul(const Big& a, const Big& b) {  // the result below 2^64
  u64 p[2 * kLimbs] = {};
  TruncatedProduct(a, b, p);
  Big r;
  for (int i = 0; i < kLimbs; ++i) r.w[i] = p[i + kLimbs - 1];
  return r;
}

// s = c - s b with Mul's product (c >= s b), in place: the step of Horner's
// scheme. Hot, though its callers are cold: they run it dozens of times.
[[gnu::hot]] void HornerStep(Big& s, const Big& b, const Big& c) {
  u64 p[2 * kLimbs] = {};
  TruncatedProduct(s, b, p);
  u64 borrow = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const u128 d = (u128)c.w[i] - p[i + kLimbs - 1] - borrow;
    s.w[i] = (u64)d;
    borrow = (u64)(d >> 64) & 1;
  }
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

// The series' coefficients: 1/n! and 1/(2k + 1), so that the sums below
// need products only (a division by a small integer costs far more).
constexpr int kFact = 90;  // 1/89! is below 2^-448
constexpr int kOdd = 50;   // 1/(2k + 1) for k < kOdd

// 1 / ((n + 1)(n + 2)), for the estimate of the terms' size.
constexpr struct InvPair {
  double v[kFact];
  constexpr InvPair() : v() {
    for (int n = 0; n < kFact; ++n) v[n] = 1.0 / ((n + 1) * (n + 2));
  }
  constexpr double operator[](int n) const { return v[n]; }
} kInvPair;

struct Series {
  Big invFact[kFact];
  Big invOdd[kOdd];
};

const Series& Coef() {
  static const Series c = [] {
    Series s;
    s.invFact[0] = FromInt(1);
    for (int n = 1; n < kFact; ++n) s.invFact[n] = DivSmall(s.invFact[n - 1], n);
    for (int k = 0; k < kOdd; ++k) s.invOdd[k] = DivSmall(FromInt(1), 2 * k + 1);
    return s;
  }();
  return c;
}

// An upper bound of a (below 1) as a double.
double Above(const Big& a) { return ((double)a.w[kLimbs - 2] * (1 + 0x1p-50) + 2) * 0x1p-64; }

// sin (odd) or cos of 0 <= r <= pi/4 by its Taylor series, in Horner's form
// c(n) - r^2 (c(n + 2) - r^2 (...)) from the last power n whose successor
// term lies below 2^-452 (at most 83 or 84 at pi/4). Every partial sum is
// positive: c(n + 2) r^2 < c(n). The partial sum's high limbs stay zero
// over the first steps, which the product skips.
Big SinOrCosFixed(const Big& r, bool odd) {
  const Series& c = Coef();
  const double rb = Above(r);
  int n = odd ? 1 : 0;
  const double rb2 = rb * rb;
  double m = odd ? rb : 1;  // about r^n / n!
  for (;;) {
    const double next = m * rb2 * kInvPair[n];
    if (next < 0x1p-452 || n + 2 >= kFact) break;
    m = next;
    n += 2;
  }
  const Big r2 = Mul(r, r);
  Big s = c.invFact[n];
  for (int k = n - 2; k >= 0; k -= 2) HornerStep(s, r2, c.invFact[k]);
  return odd ? Mul(r, s) : s;
}

// atan of 0 <= t <= 1/64 by its Taylor series, t (1 - t^2 (1/3 - t^2 (...))),
// from the last power whose successor term lies below 2^-452 (about 2k + 1 =
// 55 at 1/256).
Big AtanFixed(const Big& t) {
  const Series& c = Coef();
  const double tb = Above(t);
  int k = 0;
  double m = tb;  // about t^(2k + 1)
  for (;;) {
    const double next = m * tb * tb;
    if (next < 0x1p-452 || k + 1 >= kOdd) break;
    m = next;
    ++k;
  }
  const Big t2 = Mul(t, t);
  Big s = c.invOdd[k];
  for (int j = k - 1; j >= 0; --j) HornerStep(s, t2, c.invOdd[j]);
  return Mul(t, s);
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

// sin a and cos a (each as h, l) at a = i / 256: the nearest double-doubles
// (ToDD) of SinOrCosFixed's values, written out so that the fast path reads
// them without a check of first use; the tests recompute them.
constexpr double kSinCosValues[kSinCount][4] = {
    {0x0p+0, 0x0p+0, 0x1p+0, 0x0p+0},
    {0x1.ffffaaaaaeeefp-9, -0x1.2b12b0ce9b237p-65, 0x1.ffff000015555p-1, 0x1.27d27df7df7bbp-55},
    {0x1.fffeaaaaeeeefp-8, -0x1.e45e2ec67b77cp-62, 0x1.fffc000155552p-1, 0x1.f4a01a0196daep-55},
    {0x1.7ffdc0010333p-7, -0x1.15efa2be503dbp-61, 0x1.fff70006bffep-1, -0x1.9984c57e6cfb8p-55},
    {0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63, 0x1.fff000155549fp-1, 0x1.28a28a03a5ef3p-55},
    {0x1.3ffacab12d517p-6, 0x1.519b3218acccfp-60, 0x1.ffe700341529fp-1, -0x1.b3bc25e3e4cb3p-57},
    {0x1.7ff7001033255p-6, 0x1.efe2b51527336p-64, 0x1.ffdc006bff7e6p-1, 0x1.ae6dae86977bdp-55},
    {0x1.bff1b57858e83p-6, 0x1.df20c232a4f03p-60, 0x1.ffcf00c8140e9p-1, -0x1.c3e3e857e2d3p-55},
    {0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60, 0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55},
    {0x1.1ff0d03d81efcp-5, 0x1.b74e4aa1f4c7fp-59, 0x1.ffaf0222ba3bdp-1, -0x1.426013ff0feb7p-57},
    {0x1.3feb2b12d45d5p-5, 0x1.4ec54203d1c11p-60, 0x1.ff9c03414a7bap-1, 0x1.991f4be6c59bfp-57},
    {0x1.5fe445fd1660fp-5, 0x1.d7a6e37a23793p-59, 0x1.ff8704c4021c8p-1, -0x1.d80c59264b631p-57},
    {0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59, 0x1.ff7006bfdf99fp-1, -0x1.8b3b560648d5fp-56},
    {0x1.9fd23c2d680dfp-5, -0x1.70b1a2ba5f59p-60, 0x1.ff57094be0f62p-1, 0x1.780a6d6b9aac9p-55},
    {0x1.bfc6d78586dacp-5, 0x1.8e4fd03dbf236p-62, 0x1.ff3c0c8103a31p-1, 0x1.4856dbddc0e66p-56},
    {0x1.dfb9b316f372ap-5, -0x1.b3adb2cd8fe77p-61, 0x1.ff1f107a44695p-1, 0x1.2552d1d5613d6p-58},
    {0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59, 0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55},
    {0x1.0fccd58e190ecp-4, -0x1.ef54e5b79b73cp-58, 0x1.fedf1b2f0f71dp-1, -0x1.358030423989ep-58},
    {0x1.1fc343d808befp-4, -0x1.f3d32e6f3be4fp-58, 0x1.febc222a8ef9fp-1, 0x1.7934934f54c77p-58},
    {0x1.2fb8925ecc92p-4, -0x1.1aceeb6944bb7p-60, 0x1.fe972a6a16e73p-1, -0x1.9b4127ab3d548p-58},
    {0x1.3facb12d1755bp-4, -0x1.921915299468bp-58, 0x1.fe7034129ef6fp-1, -0x1.cbf4337c96f97p-57},
    {0x1.4f9f904ecb8ffp-4, 0x1.6fdd8bf8cda76p-58, 0x1.fe473f4b1d7d6p-1, 0x1.a001dd2227ed4p-55},
    {0x1.5f911fd10b737p-4, -0x1.0184f02be9102p-58, 0x1.fe1c4c3c873ebp-1, -0x1.5a9c9057c4a02p-60},
    {0x1.6f814fc248d1fp-4, -0x1.1e7a14e279b6ap-59, 0x1.fdef5b11cf45dp-1, -0x1.e833a0863483p-56},
    {0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60, 0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55},
    {0x1.8f5d5132710c4p-4, 0x1.ae29046de7c88p-61, 0x1.fd8f7f1dbcb07p-1, -0x1.c752ecfaa985bp-55},
    {0x1.9f4902d55d1f9p-4, 0x1.2696d7eac1dc1p-58, 0x1.fd5c94b43ep-1, -0x1.2e768cb4f92f9p-57},
    {0x1.af33152f68f8fp-4, 0x1.3f7698bdd23f1p-58, 0x1.fd27acee550dbp-1, 0x1.c3f64be936b41p-55},
    {0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58, 0x1.fcf0c800e99b1p-1, 0x1.ea3d786d186acp-57},
    {0x1.cf021c624b168p-4, -0x1.f6aedf73fb13fp-62, 0x1.fcb7e622e090ep-1, 0x1.efee620ded043p-55},
    {0x1.dee6f16c1cce6p-4, -0x1.50f8e2fb71673p-59, 0x1.fc7d078d1bc88p-1, 0x1.075d2447db685p-55},
    {0x1.eec9e78f2502bp-4, 0x1.3535175887f66p-60, 0x1.fc402c7a79d2cp-1, 0x1.f515d61e3b7d1p-56},
    {0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59, 0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55},
    {0x1.0744fbcb7a34fp-3, -0x1.35f080b446e47p-57, 0x1.fbc081d406d54p-1, 0x1.19ca5c619c114p-55},
    {0x1.0f3378ddd71d1p-3, 0x1.d8468724f0f9ep-57, 0x1.fb7db2bfe0695p-1, 0x1.21dadf4f65ab1p-55},
    {0x1.1720e6bcd1c11p-3, -0x1.370a768c28cc9p-57, 0x1.fb38e82e3188p-1, -0x1.cd45c28dde5cfp-56},
    {0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57, 0x1.faf22263c4bd3p-1, -0x1.52ace133a2769p-58},
    {0x1.26f8752c02859p-3, 0x1.99d3f99560e16p-60, 0x1.faa961a75fcd7p-1, 0x1.154aedc530b9p-55},
    {0x1.2ee285e4ab88fp-3, -0x1.e4d0f05dee058p-57, 0x1.fa5ea641c36f2p-1, 0x1.04da6ed17cc7cp-59},
    {0x1.36cb67bae7e52p-3, -0x1.2b58c9385fe0dp-59, 0x1.fa11f07dab019p-1, 0x1.4c36f0cfac1a2p-55},
    {0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57, 0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55},
    {0x1.46997f1dccbd6p-3, 0x1.5772779edaa4cp-61, 0x1.f972970ed7014p-1, 0x1.82d46ff943b09p-55},
    {0x1.4e7ea4dc5f27bp-3, 0x1.949db2ac072fcp-58, 0x1.f91ff40374d01p-1, -0x1.7d03f4d3a9e4cp-57},
    {0x1.56627c1c68959p-3, -0x1.c1a626f9f35f9p-57, 0x1.f8cb57d848b36p-1, -0x1.e28ca6524cc98p-60},
    {0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57, 0x1.f874c2e1eecf6p-1, -0x1.c6514e1332b16p-55},
    {0x1.66261f92dc7f2p-3, 0x1.4732388b03388p-58, 0x1.f81c3576fc132p-1, -0x1.a210f729d0428p-56},
    {0x1.6e05dc05a4d4cp-3, -0x1.32c5c8b81c919p-66, 0x1.f7c1afeffde24p-1, -0x1.8f55bc47540b1p-56},
    {0x1.75e42a72afa53p-3, 0x1.25101dbbe3de1p-57, 0x1.f76532a779bc3p-1, -0x1.cc2b661f73e17p-56},
    {0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59, 0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55},
    {0x1.859c5dc3cb85dp-3, 0x1.bdacb1bb1532ap-58, 0x1.f6a65245cbf89p-1, 0x1.21006d1ee0324p-55},
    {0x1.8d7632efaa944p-3, -0x1.20fa262cbb953p-57, 0x1.f643efeb82acdp-1, 0x1.6b00ac1fe28acp-56},
    {0x1.954e7aa577d22p-3, 0x1.add11e2b03481p-57, 0x1.f5df974d73509p-1, -0x1.1041b91c41e29p-55},
    {0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58, 0x1.f57948cff6797p-1, 0x1.e3a0d3e03b1d4p-57},
    {0x1.a4fa424f55f0fp-3, 0x1.88fc2611aa255p-57, 0x1.f51104d95a9c8p-1, -0x1.1bc67d424373p-55},
    {0x1.accdb297a0765p-3, -0x1.9883b57d6cdeap-58, 0x1.f4a6cbd1e3a79p-1, 0x1.13df0edaebb57p-55},
    {0x1.b49f76125c1fdp-3, 0x1.697d0c986b191p-60, 0x1.f43a9e23ca996p-1, -0x1.c057991f742e7p-55},
    {0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57, 0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57},
    {0x1.c43dd759d02eep-3, -0x1.5bcc2e3046626p-63, 0x1.f35c66865cff8p-1, 0x1.7cda41f3feef8p-55},
    {0x1.cc0a6588289a3p-3, -0x1.868d09bc87c6bp-57, 0x1.f2ea5d753ffedp-1, 0x1.cc4215f56d583p-55},
    {0x1.d3d527ac41d38p-3, -0x1.6fa59a447a134p-58, 0x1.f2766179ef1c7p-1, -0x1.2932f8987bcb6p-57},
    {0x1.db9e15fb5a5dp-3, -0x1.32e20d6cc6fc2p-57, 0x1.f20073086649fp-1, 0x1.b940416c1984bp-56},
    {0x1.e36528ac848dap-3, -0x1.240b73f3963fep-60, 0x1.f188929693ef2p-1, -0x1.81f656ea94ccfp-55},
    {0x1.eb2a57f8ae5a3p-3, -0x1.0be06af572cebp-57, 0x1.f10ec09c5873bp-1, 0x1.d9072762c1283p-55},
    {0x1.f2ed9c1aa91c4p-3, -0x1.6142de810c2b7p-57, 0x1.f092fd9385c7ep-1, 0x1.750563a9bed86p-59},
    {0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57, 0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55},
    {0x1.013721ea7b3e5p-2, 0x1.10fa1d5106315p-56, 0x1.ef95a647176b9p-1, -0x1.a2aefc066f251p-55},
    {0x1.0515cbf65155cp-2, -0x1.9b8c29dfd8ec7p-56, 0x1.ef141300d2f26p-1, -0x1.2aa1b08ded372p-55},
    {0x1.08f370ec7138ap-2, -0x1.183d7d425e7ecp-57, 0x1.ee9090a6a4bap-1, 0x1.48d59a9171632p-55},
    {0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56, 0x1.ee0b1fbc0f11cp-1, -0x1.bfd2380bbc3b1p-59},
    {0x1.10ab9c2204c59p-2, -0x1.843c6295a07bfp-56, 0x1.ed83c0c682d9p-1, 0x1.8605a9115beaep-57},
    {0x1.14861aa94ddebp-2, -0x1.be881b5b615a4p-57, 0x1.ecfa744d5efa1p-1, -0x1.56d0a4af541dp-58},
    {0x1.185f84aa9359bp-2, -0x1.5486ede74dbb2p-57, 0x1.ec6f3ad9efe2ap-1, -0x1.0bc0bfbb6aeaap-55},
    {0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56, 0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55},
    {0x1.200f0bb68518p-2, 0x1.31bdc968ef588p-57, 0x1.eb53033302187p-1, -0x1.40e3e817e1641p-56},
    {0x1.23e52111aaf36p-2, -0x1.4f080334eff18p-56, 0x1.eac2061bbaf4fp-1, 0x1.2c1d53e94658dp-57},
    {0x1.27ba1287c8102p-2, -0x1.0fb418a5581bp-59, 0x1.ea2f1e42969b4p-1, -0x1.bd66b6627d017p-55},
    {0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57, 0x1.e99a4c3a7cd83p-1, -0x1.2264b1bc53ce8p-55},
    {0x1.2f607a724b365p-2, 0x1.70f6b47bd3fc4p-56, 0x1.e90390983fa78p-1, -0x1.28954c7f8dd8fp-55},
    {0x1.3331e94049f87p-2, 0x1.e0cb6b40c302cp-56, 0x1.e86aebf29a9edp-1, 0x1.9397afdbb58a7p-55},
    {0x1.370224dc7913dp-2, -0x1.badca2c0c47dp-57, 0x1.e7d05ee232573p-1, -0x1.c4621b65d22fbp-55},
    {0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63, 0x1.e733ea0193d4p-1, -0x1.6428b3546ce13p-55},
    {0x1.3e9ef33fb22cbp-2, -0x1.cd85ab33f11b4p-58, 0x1.e6958ded33e8ep-1, -0x1.a2d4a62b00c99p-59},
    {0x1.426b7e69ee697p-2, -0x1.f09c75705c59fp-56, 0x1.e5f54b436e9dp-1, 0x1.7eb0fd02fc8bcp-55},
    {0x1.4636c728c71a8p-2, -0x1.3e9c8df9261a7p-57, 0x1.e55322a4868cep-1, -0x1.ff59bf4b08084p-55},
    {0x1.4a00c9b0f3d2p-2, 0x1.823ba6bb08eadp-56, 0x1.e4af14b2a449cp-1, -0x1.68ca02e8a6833p-55},
    {0x1.4dc982387258bp-2, -0x1.57b6fc37e14d8p-56, 0x1.e4092211d5b7ep-1, 0x1.bc7573acc79e9p-56},
    {0x1.5190ecf68a77ap-2, 0x1.b357155eef0f3p-56, 0x1.e3614b680d6a5p-1, -0x1.27793aa015237p-56},
    {0x1.55570623d1c18p-2, 0x1.4cdaa70975dbep-59, 0x1.e2b7915d21fccp-1, 0x1.3149be81a8fd3p-55},
    {0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57, 0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58},
    {0x1.5cdf34b4dfb98p-2, 0x1.7458b493a1d2p-56, 0x1.e15e75ccac6c3p-1, 0x1.3261811c2a8d6p-55},
    {0x1.60a1429078775p-2, 0x1.b1fd80ba89133p-58, 0x1.e0af15a03dbcep-1, 0x1.fe8e702771ae6p-58},
    {0x1.6461efcaec077p-2, -0x1.94dc7178bd734p-56, 0x1.dffdd4c4e17bep-1, 0x1.51415af290396p-55},
    {0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56, 0x1.df4ab3ebd875ep-1, -0x1.e2d8a7e6736c4p-55},
    {0x1.6bdf195b1456ap-2, -0x1.1c05d4d4179b8p-57, 0x1.de95b3c84374dp-1, 0x1.8b4bf71c7de42p-55},
    {0x1.6f9b8e33a0255p-2, 0x1.42bc14ee9da0dp-56, 0x1.ddded50f228d6p-1, -0x1.e80c8d42ba2bfp-57},
    {0x1.73569370bc62bp-2, 0x1.bf3442bdd527ep-56, 0x1.dd26187754695p-1, 0x1.f16517d83bbcap-56},
    {0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57, 0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58},
    {0x1.7ac8402e05c9bp-2, 0x1.a39e39ea9f25cp-56, 0x1.dbaf08907fb2fp-1, 0x1.9a5395924f2ffp-55},
    {0x1.7e7ee03c86d4ep-2, -0x1.b63bcdabf5af2p-56, 0x1.daf0b6b888e83p-1, 0x1.a249e2b5e5ceap-55},
    {0x1.823401cc47836p-2, -0x1.08091b8d964c7p-56, 0x1.da3089f002f9p-1, -0x1.15b9a62d60141p-55},
    {0x1.85e7a12826949p-2, 0x1.8a40e9b5facep-56, 0x1.d96e82f71a9dcp-1, 0x1.ff61bd5d2039dp-55},
    {0x1.8999ba9c84fbap-2, 0x1.c1fef1753c7bfp-59, 0x1.d8aaa28fd6bf6p-1, -0x1.d74eb5f28a765p-55},
    {0x1.8d4a4a774992fp-2, 0x1.44a02ea766326p-56, 0x1.d7e4e97e17b4ap-1, -0x1.3b770352bed94p-57},
    {0x1.90f94d07e4ce8p-2, 0x1.32c8fb2f2ea25p-56, 0x1.d71d5887967eep-1, -0x1.516e003d9dd64p-58},
    {0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56, 0x1.d653f073e404p-1, -0x1.76236434bec37p-55},
    {0x1.98529b9027235p-2, -0x1.70c0c231d4808p-56, 0x1.d588b20c6846ep-1, -0x1.bef54b0f32a77p-55},
    {0x1.9bfce02e8051p-2, 0x1.09e39a320b0a4p-56, 0x1.d4bb9e1c619ep-1, 0x1.f34bb77858f61p-55},
    {0x1.9fa588d01ba55p-2, -0x1.6aa35ae5de16ap-59, 0x1.d3ecb570e3e87p-1, 0x1.8b4d9843b2bf5p-55},
    {0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58, 0x1.d31bf8d8d7c06p-1, 0x1.e60dd3089cbddp-56},
    {0x1.a6f1f77c1718ap-2, 0x1.e7b0a3486494fp-56, 0x1.d2496924f9ac7p-1, 0x1.f17673d6927ffp-55},
    {0x1.aa95b63a09277p-2, -0x1.6293eb13c0381p-57, 0x1.d1750727d94fp-1, 0x1.0d52b1ec1a48ep-55},
    {0x1.ae37ca626888ap-2, 0x1.2d294cf918262p-57, 0x1.d09ed3b5d8937p-1, 0x1.a8d847bc2c5bbp-55},
    {0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56, 0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55},
    {0x1.b576e46bce0e6p-2, 0x1.beb8a2f9cde89p-56, 0x1.ceecfbcdd4213p-1, 0x1.b682a76d7e904p-60},
    {0x1.b913e30dbac43p-2, -0x1.e38ad2f6c3ff1p-56, 0x1.ce115909a82e5p-1, 0x1.1f139bb31109ap-55},
    {0x1.bcaf289be92ddp-2, 0x1.8b06e5fb8daacp-56, 0x1.cd33e83449b34p-1, 0x1.61068cd16da9fp-57},
    {0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57, 0x1.cc54aa2b2972ep-1, 0x1.4ee162ba83a98p-57},
    {0x1.c3e07a11b2c6ep-2, -0x1.76c26153de447p-57, 0x1.cb739fcd8563cp-1, -0x1.7e793b55ea6a2p-55},
    {0x1.c7767ec7fd19ep-2, -0x1.eb14d1a3d5826p-58, 0x1.ca90c9fc67d0bp-1, -0x1.46a81485e3462p-57},
    {0x1.cb0abc07ee997p-2, -0x1.2d6ebfce7c05p-56, 0x1.c9ac299aa677fp-1, 0x1.7560844703578p-55},
    {0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57, 0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56},
    {0x1.d22dd1d59e5a4p-2, -0x1.3a439e78d544p-57, 0x1.c7dd8cb9835c3p-1, -0x1.dd23c3aa785f7p-55},
    {0x1.d5bca34047661p-2, 0x1.28a44a75fc29cp-56, 0x1.c6f39208be53bp-1, -0x1.741dbfbaadb42p-55},
    {0x1.d9499eee7456bp-2, 0x1.40792a7dee83dp-59, 0x1.c607d0648d2c1p-1, -0x1.2169fa0e8ce47p-56},
    {0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56, 0x1.c51a48b8b175ep-1, -0x1.1bbb43b9aa88p-57},
    {0x1.e05e06e345a5dp-2, 0x1.0f838535e3a93p-57, 0x1.c42afbf2b2c93p-1, -0x1.f2a77b07f14e6p-57},
    {0x1.e3e56c1582a69p-2, -0x1.0a4821099f88fp-58, 0x1.c339eb01ddd81p-1, -0x1.caaf5ee82c5cp-55},
    {0x1.e76aed627be4ep-2, 0x1.8937d7fe3f57fp-56, 0x1.c24716d7437f3p-1, -0x1.4874850e5d927p-56},
    {0x1.eaee8744b05fp-2, -0x1.789b43c9b027dp-58, 0x1.c1528065b7d5p-1, -0x1.892111312e828p-55},
    {0x1.ee703638867dap-2, -0x1.3872f1aaf5cbdp-56, 0x1.c05c28a1d1369p-1, 0x1.f9a1ac93aee95p-55},
    {0x1.f1eff6bc4f97bp-2, 0x1.17212f8a7525cp-56, 0x1.bf641081e7536p-1, 0x1.b7bd71628a9a1p-55},
    {0x1.f56dc5504b742p-2, 0x1.a18434fc65e81p-56, 0x1.be6a38fe1236ap-1, 0x1.fdab7587b02acp-56},
    {0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58, 0x1.bd6ea310294f5p-1, 0x1.31bbcc88c109dp-56},
    {0x1.fc637eb397bb8p-2, 0x1.d8f507b2ea243p-56, 0x1.bc714fb3c2766p-1, 0x1.eb19c8a06c31p-56},
    {0x1.ffdb628d2f57ap-2, 0x1.f4a992e905b6ap-57, 0x1.bb723fe630f32p-1, 0x1.72bd2452d0a39p-56},
    {0x1.01a8a345c7871p-1, 0x1.a6deb08435eep-55, 0x1.ba7174a6847dep-1, -0x1.defb28953f677p-60},
    {0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55, 0x1.b96eeef58840ep-1, 0x1.45a3cc78fadep-58},
    {0x1.051b80908da4ap-1, 0x1.f7686b96f8f0ep-57, 0x1.b86aafd5c1d79p-1, 0x1.a6cc07549db15p-55},
    {0x1.06d3686946e5bp-1, 0x1.3f5ae4538ff1bp-55, 0x1.b764b84b704c2p-1, -0x1.f5848c21b389bp-55},
    {0x1.088a496eada47p-1, 0x1.e07780127666dp-56, 0x1.b65d095c8b12ep-1, 0x1.1d33cb4db26bdp-56},
    {0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55, 0x1.b553a410c104ep-1, 0x1.8ff7947027a15p-58},
    {0x1.0bf4f02508a1cp-1, 0x1.da0ced695fe43p-57, 0x1.b44889717757cp-1, 0x1.b17c0070c2815p-61},
    {0x1.0da8b26b5672ep-1, -0x1.a58def0bee909p-55, 0x1.b33bba89c8948p-1, 0x1.ea6a51d1f6ca9p-55},
    {0x1.0f5b670908515p-1, 0x1.a7ed13e5fbb05p-56, 0x1.b22d3866838c8p-1, -0x1.6e9a5f4ff5b7dp-59},
    {0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55, 0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56},
    {0x1.12bda080d5abcp-1, 0x1.d3a97fee7e959p-55, 0x1.b00b1ea8f10dep-1, -0x1.958d71955fb3fp-55},
    {0x1.146d21f8b7f82p-1, 0x1.bf9535e2739a8p-56, 0x1.aef78930bd275p-1, -0x1.f836279746f94p-56},
    {0x1.161b8f038f54ep-1, -0x1.c5ee5cde48178p-58, 0x1.ade244c123f9fp-1, 0x1.8d3fc4dfa0f9cp-55},
    {0x1.17c8e5f2eedbp-1, 0x1.35e57102e2488p-57, 0x1.accb526f69de5p-1, 0x1.8fb6a8dd6b6ccp-55},
    {0x1.197525197fbefp-1, 0x1.810a2d8e3468ap-57, 0x1.abb2b352810eep-1, 0x1.db59f6f843f91p-55},
    {0x1.1b204acb02fddp-1, -0x1.f190c70cbb5fep-58, 0x1.aa98688308913p-1, -0x1.b83d607cd5072p-63},
    {0x1.1cca555c5309bp-1, -0x1.fc53db3120a83p-58, 0x1.a97c731b4b1d2p-1, 0x1.1245d6144e0cdp-56},
    {0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56, 0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57},
    {0x1.201b12774c9b6p-1, -0x1.d31fe293d1034p-59, 0x1.a73f8cf4800e8p-1, -0x1.c372ed4bdefbfp-57},
    {0x1.21c1c1b0394cfp-1, 0x1.e5b324b23aa31p-58, 0x1.a61e9e72586afp-1, 0x1.58330e2fd453fp-55},
    {0x1.23674f277c73cp-1, 0x1.87167f61285ffp-56, 0x1.a4fc09d1b5825p-1, -0x1.4cce741fb33a5p-55},
    {0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56, 0x1.a3d7d0352bdcfp-1, -0x1.68dbaeca19669p-55},
    {0x1.26aefe3bf437cp-1, -0x1.657b40100c3a6p-60, 0x1.a2b1f2c0f4ffp-1, 0x1.c9fe748eedc9cp-56},
    {0x1.28511c917a067p-1, -0x1.01df1d9a16b7p-55, 0x1.a18a729aee445p-1, 0x1.95e25736c0357p-60},
    {0x1.29f21295fbf51p-1, -0x1.6bd333b0b0cbbp-55, 0x1.a06150ea97ba3p-1, 0x1.bc4a6cdcbf214p-55},
    {0x1.2b91dea88421ep-1, -0x1.fa371db216abp-55, 0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55},
    {0x1.2d307f29469cfp-1, 0x1.ba5fe5f921e0bp-56, 0x1.9e0a2d9121f73p-1, -0x1.5e7ba2bd64f0ap-56},
    {0x1.2ecdf279a3082p-1, 0x1.d3557e0e7e37ep-55, 0x1.9cdc2e3f25e5cp-1, 0x1.3f99112993f62p-55},
    {0x1.306a36fc26359p-1, -0x1.21305ba6473abp-55, 0x1.9bac92111dfcep-1, 0x1.0ce9c6f353e9ap-55},
    {0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55, 0x1.9a7b5a36a6514p-1, 0x1.722cfcc9fa7a9p-55},
    {0x1.339f2d27bfc05p-1, -0x1.ddf4717254e6fp-55, 0x1.994887e0f6a3fp-1, 0x1.0be6cea471d02p-56},
    {0x1.3537db9be0367p-1, 0x1.b327e7af040fp-57, 0x1.98141c42e131p-1, 0x1.d1ff80488f08dp-55},
    {0x1.36cf54d83ed56p-1, 0x1.6e1f20c8b5b7dp-57, 0x1.96de1890d17cep-1, 0x1.caa25dc8e6991p-55},
    {0x1.386597456282bp-1, -0x1.10fada93b07a8p-56, 0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55},
    {0x1.39faa14d08f31p-1, -0x1.cd164b88ce902p-57, 0x1.946d4dca688fcp-1, 0x1.02c6f2978af1dp-55},
    {0x1.3b8e715a2840ap-1, -0x1.97653a7d2f07ap-56, 0x1.93328926d9e92p-1, -0x1.bb77003600cdap-55},
    {0x1.3d2105d8f07fep-1, 0x1.1602a42d4b3d4p-57, 0x1.91f63150e3b52p-1, -0x1.80bd33fb3df2ep-57},
    {0x1.3eb25d36cd53ap-1, -0x1.be570e1570fcp-58, 0x1.90b84784ddaf7p-1, -0x1.0feb10ab93b87p-56},
    {0x1.404275e2677f7p-1, -0x1.f859aade89fd2p-56, 0x1.8f78cd00b1899p-1, -0x1.d5d3da9ac3dd3p-58},
    {0x1.41d14e4ba679p-1, 0x1.4608fd287ecf5p-55, 0x1.8e37c303d9ad1p-1, -0x1.463a4b53d4bf8p-57},
    {0x1.435ee4e3b1f86p-1, 0x1.fd05667361565p-55, 0x1.8cf52acf5ffcp-1, 0x1.eb45b71ac7cc5p-56},
    {0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55, 0x1.8bb105a5dc9p-1, 0x1.863e03e9474c1p-55},
    {0x1.4676466b180b9p-1, 0x1.d4f2a623cabd3p-56, 0x1.8a6b54cb74779p-1, 0x1.754938eccac38p-55},
    {0x1.48000e431159fp-1, -0x1.b194a7463ed1p-55, 0x1.89241985d871fp-1, 0x1.c48d9c413ed84p-55},
    {0x1.49888e1b17ba8p-1, 0x1.85f236b9ef692p-56, 0x1.87db551c43a98p-1, 0x1.cc790421e159ap-58},
    {0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61, 0x1.869108d77a6c6p-1, 0x1.338ffe2bfe9ddp-56},
    {0x1.4c95afaa965d9p-1, 0x1.99f87b905eef7p-55, 0x1.85453601c8e3ep-1, -0x1.8826853e7560ap-57},
    {0x1.4e1a4e54ed51bp-1, -0x1.a492f89b7c76ap-55, 0x1.83f7dde701cap-1, -0x1.152cf609bc6e8p-59},
    {0x1.4f9d9ee511c85p-1, 0x1.2ed6c74c625f7p-55, 0x1.82a901d47d1dcp-1, 0x1.7cbb4128c4c1ep-55},
    {0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55, 0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57},
    {0x1.52a04faad11b6p-1, 0x1.07d7bd78bcb9cp-55, 0x1.8006c3052d917p-1, 0x1.aa8fb560a8d95p-55},
    {0x1.541facddbb724p-1, 0x1.232c28520d391p-56, 0x1.7eb362eaa1488p-1, 0x1.a1d65a4a5959fp-58},
    {0x1.559db5f115436p-1, -0x1.7229f7edd605p-56, 0x1.7d5e841cd1f93p-1, 0x1.ba5492fa6d189p-58},
    {0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58, 0x1.7c0827f09e54fp-1, -0x1.c73d6d72aee68p-57},
    {0x1.5895c5c24923bp-1, 0x1.b97f22c957c4fp-55, 0x1.7ab04fbc626b6p-1, 0x1.36a41f9c8150ap-55},
    {0x1.5a0fc98813a12p-1, -0x1.d82e2b7d4227bp-55, 0x1.7956fcd7f6543p-1, -0x1.ab276e9d45ae4p-55},
    {0x1.5b88733e316d1p-1, -0x1.077c33cd5e751p-55, 0x1.77fc309cacd6ep-1, 0x1.a61550088db65p-58},
    {0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55, 0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57},
    {0x1.5e75b29a1c1dfp-1, 0x1.c266e6544ba29p-55, 0x1.7542318e2a1fap-1, 0x1.da5b28e9eb3b9p-55},
    {0x1.5fea4552a9e57p-1, 0x1.0b6cef7ee20b7p-55, 0x1.73e30174efba1p-1, -0x1.5d3ae3d94ad5fp-57},
    {0x1.615d78210faddp-1, -0x1.e3827d0c03315p-56, 0x1.72825d78d2dd2p-1, -0x1.5c7ee90b400a9p-55},
    {0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55, 0x1.712046fa77678p-1, 0x1.425b0a5029c81p-55},
    {0x1.643fb833f9e07p-1, -0x1.4a1c5cd0442cdp-57, 0x1.6fbcbf5bf3ba2p-1, 0x1.eaec3811b3b5dp-55},
    {0x1.65aec2963e755p-1, 0x1.126f96b71053cp-55, 0x1.6e57c800cf55ep-1, 0x1.60286dedbd0a6p-55},
    {0x1.671c6749de429p-1, -0x1.57b95de1e1fdfp-55, 0x1.6cf1624e01782p-1, 0x1.d2f32a51e82e8p-56},
    {0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55, 0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56},
    {0x1.69f379f0044d7p-1, 0x1.d89d29f8584f8p-55, 0x1.6a20517c6c95p-1, 0x1.a6fd059b9724cp-55},
    {0x1.6b5ce50b7821ap-1, -0x1.5d5158f702e0fp-57, 0x1.68b5a92eb6253p-1, -0x1.9a91ad985f89cp-55}};

struct SinCosTable {
  Entry e[kSinCount];
};

constexpr SinCosTable MakeSinCos() {
  SinCosTable t{};
  for (int i = 0; i < kSinCount; ++i) {
    Entry& e = t.e[i];
    e.v[0] = {kSinCosValues[i][0], kSinCosValues[i][1], 0, 0};
    e.v[1] = {kSinCosValues[i][2], kSinCosValues[i][3], 0, 0};
    Split(e.v[0].h, e.v[0].hi, e.v[0].lo);
    Split(e.v[1].h, e.v[1].hi, e.v[1].lo);
    e.v[2] = {-e.v[0].h, -e.v[0].l, -e.v[0].hi, -e.v[0].lo};
  }
  return t;
}

constexpr SinCosTable kSinCos = MakeSinCos();

struct Tables {
  DD atanQ[4][kAtanCount];  // atan c, pi - atan c, pi/2 - atan c, pi/2 + atan c
  Big atanBig[kAtanCount];
};

Tables Build() {
  Tables t;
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
// The relative error of the sin and cos evaluation: its rounding errors add
// up to below 2^-69 by analysis; against MPFR on 3,000,000 arguments the
// largest met was 0.32 of this bound.
constexpr double kRelErr = 0x1p-68;
constexpr double kAtanRelErr = 0x1p-66;  // and of atan's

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

// |x| < kCodyWaiteLimit reduced to r = |x| - k pi/2 in double-double, with
// error at most ReductionError(k). k's low bits are those of kb's
// significand, so that q = k mod 4 needs no conversion of k to an integer.
// near is r after the first two pieces (within 2^-48 of r.h), early enough
// to pick the table point from.
struct CodyWaite {
  double kb, k;
  DD r;
  double near;
};

[[gnu::always_inline]] inline CodyWaite ReduceFast(double ax) {
  CodyWaite c;
  c.kb = ax * kInvPiO2 + 0x1.8p52;
  c.k = c.kb - 0x1.8p52;
  // ax - k kP1 is exact (Sterbenz: k kP1 lies within a factor 2 of ax), so
  // is k kP2; k kP3 < 2^-50 is rounded by less than 2^-103, and so is the
  // sum of the low parts.
  const DD b = TwoSum(ax - c.k * kP1, -c.k * kP2);
  c.r = TwoSum(b.h, b.l - c.k * kP3);
  c.near = b.h;
  return c;
}

inline double ReductionError(double k) { return k * 1.01e-37 + 0x1p-100; }

inline u64 QuarterOf(double kb) { return std::bit_cast<u64>(kb) & 3; }

// The table point a = i/256 nearest to |r|, from near: i + 0x1.8p52, so that
// i is the low byte of the significand. |near| * 256 (1 - 2^-20) is rounded
// to the nearest integer, so that |r.h - a| <= 2^-9 (1 + 2^-11) and r.h lies
// within a factor 2 of a when i > 0: i = 1 needs |near| > 2^-9 (1 + 2^-20),
// so r.h > 2^-9.
inline double TablePoint(double near) {
  return std::fabs(near) * (kSinSteps * (1 - 0x1p-20)) + 0x1.8p52;  // i <= 202
}

inline int TableIndex(double point) { return (int)(std::bit_cast<u64>(point) & 255); }

// r (|r| <= pi/4 + tiny, r.l at most half an ulp of r.h) as a + t + tl,
// given i = id: t = |r.h| - a exact (Sterbenz), tl = +-r.l. sin t = t + t ps
// and cos t = 1 + pc are short polynomials in plain double (their terms lie
// 2^-20 below the result; the dropped ones below 2^-90 t); tl enters by the
// derivative. th, tt: t split in halves for exact products.
struct Terms {
  double t, th, tt, ps, pc, tl;
};

[[gnu::always_inline]] inline Terms TermsOf(const DD& r, double id) {
  Terms d;
  d.tl = FlipSign(r.l, std::bit_cast<u64>(r.h));
  d.t = std::fabs(r.h) - id * (1.0 / kSinSteps);
  Split(d.t, d.th, d.tt);
  const double t2 = d.t * d.t;
  d.ps = t2 * (-0x1.5555555555555p-3 + t2 * (0x1.1111111111111p-7 + t2 * -0x1.a01a01a01a01ap-13));
  d.pc = t2 * (-0.5 + t2 * (0x1.5555555555555p-5 + t2 * -0x1.6c16c16c16c17p-10));
  return d;
}

// sin(a + t + tl) with (U, V) = (sin a, cos a), cos(a + t + tl) with (U, V)
// = (cos a, -sin a), in double-double, as u + v t + v t ps + u pc +
// (v - u t) tl: one exact product, v t, with the presplit table value.
// Relative error below 2^-69. The sum is left as u + v t rounded (.h) and
// the low terms (.l), which add less than 2^-17 of it: the rounding test
// takes them so.
[[gnu::always_inline]] inline DD Kernel(const Half& U, const Half& V, const Terms& d) {
  const double p = V.h * d.t;
  const double pl = ((V.hi * d.th - p) + V.hi * d.tt + V.lo * d.th) + V.lo * d.tt;
  const DD s1 = FastTwoSum(U.h, p);  // sin a >= 2^-9 >= |p| or 0; cos a > 0.7
  // Summed as a tree for a shorter chain; the largest low term, u pc (below
  // 2^-18 of the result), enters in the last two additions only.
  const double sl =
      ((s1.l + pl) + (U.l + V.l * d.t)) + ((p * d.ps + (V.h - U.h * d.t) * d.tl) + U.h * d.pc);
  return {s1.h, sl};
}

// The sign of sin(q pi/2 + r), negated when flip, in the sign bit: q = 0:
// sin r, 1: cos r, 2: -sin r, 3: -cos r, and sin r = -sin |r| (rneg: r < 0).
// Computed without a branch, as the quadrant is unpredictable. The sign is
// put on after rounding, which is the same as before: rounding to nearest is
// symmetric. All in 64 bits, like the doubles beside them in the array form.
inline u64 QuadrantSign(u64 q, u64 rneg, u64 flip) {
  return (((q >> 1) & 1) ^ (rneg & ((q & 1) ^ 1)) ^ flip) << 63;
}

// The rounding test's bound for a Kernel result v, given the reduction's
// error err.
inline double KernelBound(double vh, double err) { return SumBound(vh, kRelErr, err); }

inline bool Special(double x, double& out) {  // infinities and NaN
  if (std::isfinite(x)) return false;
  out = x - x;  // NaN for an infinity; a NaN stays itself
  return true;
}

// sin x (want_cos false) or cos x, given x's reduction r (error at most err,
// near as ReduceFast's) and q = k mod 4.
[[gnu::always_inline]] inline double SinOrCos(double x, const DD& r, double near, double err, u64 q,
                                              bool want_cos) {
  const double point = TablePoint(near);
  const Entry& e = kSinCos.e[TableIndex(point)];
  const Terms d = TermsOf(r, point - 0x1.8p52);
  q += want_cos;  // cos x = sin(x + pi/2)
  const u64 odd = q & 1;
  const DD v = Kernel(e.v[odd], e.v[odd + 1], d);
  double out;
  if (Decide(v.h, v.l, KernelBound(v.h, err), out))
    return FlipSign(out, QuadrantSign(q, SignOf(r.h), want_cos ? 0 : SignOf(x)));
  return SinCosAccurate(x, want_cos);
}

// The same for |x| >= kCodyWaiteLimit, out of line: the program's angles
// rarely need it.
[[gnu::noinline, gnu::cold]] double SinOrCosHuge(double x, bool want_cos) {
  DD r;
  double err;
  int q;
  ReduceHuge(std::fabs(x), r, err, q);
  return SinOrCos(x, r, r.h, err, (u64)q, want_cos);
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

// The table point c = i/128 nearest to z = a / b (zh: z rounded), as a
// double holding i. Point 1 is taken only for z >= 5/8 c, so that a - c b
// is exact (Sterbenz) for every point.
inline double AtanTablePoint(double zh) {
  const double id = (zh * kAtanSteps + 0x1.8p52) - 0x1.8p52;  // nearest integer
  return id == 1 && zh < 0x1.4p-8 ? 0.0 : id;
}

// atan z = atan c + atan t with t = (a - c b) / (b + c a), c = id / 128,
// here atan t as th + low, straight from the operands (0 < a <= b, both
// between 2^-400 and 2^400, so that the exact products neither overflow nor
// underflow): c has 8 bits, so c times either half of a split operand is
// exact. The error is below 2^-66 atan z.
struct AtanRest {
  double th, low;
};

[[gnu::always_inline]] inline AtanRest AtanOfRest(double a, double b, double id) {
  const double c = id * (1.0 / kAtanSteps);
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  // a - c bh is exact (Sterbenz: c bh lies within 5/8 and 3/2 of a), and so
  // is the numerator in double-double.
  const DD num = TwoSum(a - c * bh, -(c * bl));
  const DD d1 = TwoSum(b, c * ah);
  const DD den = FastTwoSum(d1.h, d1.l + c * al);  // rounded by < 2^-79 den
  const double th = num.h / den.h;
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
  return {th, th * pa + tl * (1 - t2)};
}

// The result is T + sg atan t with T = base + sg atan c from the table's
// column for the quadrant: base is 0, pi/2 or pi and sg +-1, so that no
// branch depends on the quadrant (it is unpredictable). sw: |y| > |x|.
inline int AtanColumn(bool sw, bool xn) { return 2 * sw + xn; }
inline double AtanSign(bool sw, bool xn) { return sw != xn ? -1.0 : 1.0; }

[[gnu::always_inline]] inline DD AtanSum(const DD& T, double sg, const AtanRest& t) {
  const DD s = FastTwoSum(T.h, sg * t.th);  // |T| > |t| (T >= pi/4 or atan c), or T = 0
  return FastTwoSum(s.h, s.l + (T.l + sg * t.low));
}

// The rounding test's bound for AtanSum's result, given the bound of atan t
// (kAtanRelErr z, atan z <= z, zh rounds z by less than the margin).
inline double AtanBound(double thetah, double abs) { return DecideBound(thetah, 0x1p-100, abs); }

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

namespace {

// Whether lo <= |x| < kCodyWaiteLimit, in one unsigned comparison of the
// bits: zeros lie below, infinities and NaN above.
inline bool InFastRange(double x, double lo) {
  const u64 a = std::bit_cast<u64>(x) & ~kSignBit, l = std::bit_cast<u64>(lo);
  return a - l < std::bit_cast<u64>(kCodyWaiteLimit) - l;
}

// sin x or cos x outside InFastRange: infinities, NaN, huge and tiny x.
[[gnu::noinline]] double SinOrCosOutside(double x, bool want_cos) {
  double out;
  if (Special(x, out)) return out;
  if (std::fabs(x) >= kCodyWaiteLimit) return SinOrCosHuge(x, want_cos);
  return want_cos ? 1.0 : x;  // 1 - x^2/2 rounds to 1 below 2^-27, x - x^3/6 to x below 2^-26
}

// sin x and cos x on the fast path, given x's reduction (r, its error err,
// q = k mod 4), its table point id and the table's sin a and cos a; each
// decided when both ends of its error interval round alike.
struct SinCosFast {
  double s, c;
  bool sDecided, cDecided;
};

[[gnu::always_inline]] inline SinCosFast SinCosOf(double x, const DD& r, double id, double err,
                                                  u64 q, const Half& sinA, const Half& cosA) {
  const Terms d = TermsOf(r, id);
  const Half negSinA{-sinA.h, -sinA.l, -sinA.hi, -sinA.lo};
  const DD kS = Kernel(sinA, cosA, d);
  const DD kC = Kernel(cosA, negSinA, d);
  // sin(q pi/2 + r) is +-sin r for even q, +-cos r for odd q; cos takes q + 1.
  const u64 odd = q & 1;
  const DD vs = {Blend(odd, kC.h, kS.h), Blend(odd, kC.l, kS.l)};
  const DD vc = {Blend(odd, kS.h, kC.h), Blend(odd, kS.l, kC.l)};
  const u64 rneg = SignOf(r.h);
  const Ends es = RoundEnds(vs.h, vs.l, KernelBound(vs.h, err));
  const Ends ec = RoundEnds(vc.h, vc.l, KernelBound(vc.h, err));
  return {FlipSign(es.up, QuadrantSign(q, rneg, SignOf(x))),
          FlipSign(ec.up, QuadrantSign(q + 1, rneg, 0)), es.up == es.dn, ec.up == ec.dn};
}

}  // namespace

double CrSin(double x) {
  if (!InFastRange(x, 0x1p-26)) return SinOrCosOutside(x, false);
  const CodyWaite c = ReduceFast(std::fabs(x));
  return SinOrCos(x, c.r, c.near, ReductionError(c.k), QuarterOf(c.kb), false);
}

double CrCos(double x) {
  if (!InFastRange(x, 0x1p-27)) return SinOrCosOutside(x, true);
  const CodyWaite c = ReduceFast(std::fabs(x));
  return SinOrCos(x, c.r, c.near, ReductionError(c.k), QuarterOf(c.kb), true);
}

void CrSinCos(double x, double& s, double& c) {
  if (!InFastRange(x, 0x1p-26)) {
    s = SinOrCosOutside(x, false);
    c = CrCos(x);
    return;
  }
  const CodyWaite cw = ReduceFast(std::fabs(x));
  const double point = TablePoint(cw.near);
  const Entry& e = kSinCos.e[TableIndex(point)];
  const SinCosFast v =
      SinCosOf(x, cw.r, point - 0x1.8p52, ReductionError(cw.k), QuarterOf(cw.kb), e.v[0], e.v[1]);
  s = v.sDecided ? v.s : SinCosAccurate(x, false);
  c = v.cDecided ? v.c : SinCosAccurate(x, true);
}

double CrAtan2(double y, double x) {
  double out;
  if (Atan2Special(y, x, out)) return out;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool sw = ay > ax, xn = x < 0;
  double a = std::min(ax, ay), b = std::max(ax, ay);  // no branch: unpredictable
  if (a < 0x1p-400 || b > 0x1p400) {
    // Scaled by a power of two so that b is in [1, 2): the quotient is the
    // same, and the exact products below neither overflow nor underflow.
    int eb;
    std::frexp(b, &eb);
    b = std::ldexp(b, 1 - eb);
    a = std::ldexp(a, 1 - eb);
  }
  int i = 0;
  AtanRest t{0, 0};
  double abs;  // the error bound of atan t
  if (a < 0x1p-900 * b) {
    // atan z below 2^-899: alone (sw and xn 0) it needs the accurate path
    // (subnormal results), next to pi/2 or pi it vanishes.
    if (!sw && !xn) return Atan2AccurateFinite(y, x);
    abs = 0x1p-899;
  } else {
    const double zh = a / b;
    const double id = AtanTablePoint(zh);
    i = (int)id;
    t = AtanOfRest(a, b, id);
    abs = kAtanRelErr * zh;
  }
  const DD theta = AtanSum(Tab().atanQ[AtanColumn(sw, xn)][i], AtanSign(sw, xn), t);
  // The sign of y after rounding, which is symmetric.
  if (Decide(theta.h, theta.l, AtanBound(theta.h, abs), out)) return std::copysign(1.0, y) * out;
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
  u64 q[kChunk];
  for (int i = 0; i < n; ++i) {
    const CodyWaite cw = ReduceFast(std::fabs(t[i]));
    kd[i] = cw.k;
    q[i] = QuarterOf(cw.kb);
    rh[i] = cw.r.h;
    rl[i] = cw.r.l;
    id[i] = TablePoint(cw.near) - 0x1.8p52;
  }
  // sin a and cos a of each element's table point, each with its halves.
  double sa[4][kChunk], ca[4][kChunk];
  const Entry* tab = kSinCos.e;
  for (int i = 0; i < n; ++i) {
    const double ax = std::fabs(t[i]);
    const bool fast = ax >= 0x1p-26 && ax < kCodyWaiteLimit;
    const Entry& e = tab[fast ? (int)id[i] : 0];
    sa[0][i] = e.v[0].h, sa[1][i] = e.v[0].l, sa[2][i] = e.v[0].hi, sa[3][i] = e.v[0].lo;
    ca[0][i] = e.v[1].h, ca[1][i] = e.v[1].l, ca[2][i] = e.v[1].hi, ca[3][i] = e.v[1].lo;
  }
  double redoS[kChunk], redoC[kChunk];
  for (int i = 0; i < n; ++i) {
    const double ax = std::fabs(t[i]);
    const bool fast = (ax >= 0x1p-26) & (ax < kCodyWaiteLimit);
    const SinCosFast v = SinCosOf(t[i], {rh[i], rl[i]}, id[i], ReductionError(kd[i]), q[i],
                                  {sa[0][i], sa[1][i], sa[2][i], sa[3][i]},
                                  {ca[0][i], ca[1][i], ca[2][i], ca[3][i]});
    s[i] = v.s;
    c[i] = v.c;
    redoS[i] = !v.sDecided | !fast ? 1.0 : 0.0;
    redoC[i] = !v.cDecided | !fast ? 1.0 : 0.0;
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
    id[i] = AtanTablePoint(zh[i]);
  }
  double th[kChunk], low[kChunk];
  for (int i = 0; i < n; ++i) {
    const AtanRest r = AtanOfRest(a[i], b[i], id[i]);
    th[i] = r.th;
    low[i] = r.low;
  }
  double tH[kChunk], tL[kChunk];
  const Tables& tab = Tab();
  for (int i = 0; i < n; ++i) {
    const bool fast = a[i] >= 0x1p-400 && b[i] <= 0x1p400;
    const int col = AtanColumn(std::fabs(y[i]) > std::fabs(x[i]), x[i] < 0);
    const DD& T = tab.atanQ[col][fast ? (int)id[i] : 0];
    tH[i] = T.h;
    tL[i] = T.l;
  }
  double redo[kChunk];
  for (int i = 0; i < n; ++i) {
    const bool sw = std::fabs(y[i]) > std::fabs(x[i]), xn = x[i] < 0;
    const DD theta = AtanSum({tH[i], tL[i]}, AtanSign(sw, xn), {th[i], low[i]});
    const Ends e = RoundEnds(theta.h, theta.l, AtanBound(theta.h, kAtanRelErr * zh[i]));
    out[i] = std::copysign(1.0, y[i]) * e.up;
    const bool fast = (a[i] >= 0x1p-400) & (b[i] <= 0x1p400);
    redo[i] = (e.up != e.dn) | !fast ? 1.0 : 0.0;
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

int SinCosTableErrors() {
  int errors = 0;
  for (int i = 0; i < kSinCount; ++i) {
    const Big a = DivSmall(FromInt(i), kSinSteps);
    const DD sa = ToDD(SinOrCosFixed(a, true)), ca = ToDD(SinOrCosFixed(a, false));
    const Entry& e = kSinCos.e[i];
    double sh, sl, ch, cl;
    Split(sa.h, sh, sl);
    Split(ca.h, ch, cl);
    const double want[3][4] = {
        {sa.h, sa.l, sh, sl}, {ca.h, ca.l, ch, cl}, {-sa.h, -sa.l, -sh, -sl}};
    for (int k = 0; k < 3; ++k) {
      const double got[4] = {e.v[k].h, e.v[k].l, e.v[k].hi, e.v[k].lo};
      for (int j = 0; j < 4; ++j)
        if (std::bit_cast<u64>(got[j]) != std::bit_cast<u64>(want[k][j])) ++errors;
    }
  }
  return errors;
}

long long AccurateCalls() { return gAccurate.load(); }
long long UndecidedCalls() { return gUndecided.load(); }

}  // namespace crmath_detail
