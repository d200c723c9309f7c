// trig-check: the correctly rounded sin, cos, sincos and atan2 against MPFR.
//   trig-check run N SEED   N arguments per function (judge::Args), every
//                           result compared to the bit; prints the counts,
//                           the share of calls the fast path left to the
//                           accurate one, the C library's misses, the time
//                           and the hardest arguments met.
//   trig-check hard         arguments built to lie next to a midpoint (below),
//                           each with its MPFR result: the table of the tests.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "helpers/CrMath.h"
#include "tests/MpfrJudge.h"

namespace {

using judge::Fn;

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Hard {
  double h, a, b;
};

void Keep(std::vector<Hard>& top, Hard c) {
  top.push_back(c);
  std::sort(top.begin(), top.end(), [](const Hard& l, const Hard& r) { return l.h > r.h; });
  if (top.size() > 6) top.pop_back();
}

int Run(long n, std::uint64_t seed) {
  judge::Args args(seed);
  long bad[4] = {}, lib[3] = {}, badN[2] = {};
  std::vector<Hard> top[3];
  double ours = 0, oursN = 0;
  const long long acc0 = crmath_detail::AccurateCalls();
  // The array forms take the same arguments in batches, judged by the same
  // MPFR results.
  constexpr int kBatch = 64;
  double bt[kBatch], by[kBatch], bx[kBatch], bs[kBatch], bc[kBatch], ba[kBatch];
  double rS[kBatch], rC[kBatch], rA[kBatch];
  int held = 0;
  auto flush = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    CrSinCosN(bt, bs, bc, held);
    CrAtan2N(by, bx, ba, held);
    oursN += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (int k = 0; k < held; ++k) {
      if ((!Same(bs[k], rS[k]) || !Same(bc[k], rC[k])) && badN[0]++ < 10)
        std::printf("MISS CrSinCosN(%a)\n", bt[k]);
      if (!Same(ba[k], rA[k]) && badN[1]++ < 10)
        std::printf("MISS CrAtan2N(%a, %a) = %a, not %a\n", by[k], bx[k], ba[k], rA[k]);
    }
    held = 0;
  };
  for (long i = 0; i < n; ++i) {
    const double x = args.Angle();
    double y, x2;
    args.Pair(y, x2);
    const auto t0 = std::chrono::steady_clock::now();
    const double s = CrSin(x), c = CrCos(x), a = CrAtan2(y, x2);
    double ss, cc;
    CrSinCos(x, ss, cc);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double rs = judge::Rounded(Fn::kSin, x), rc = judge::Rounded(Fn::kCos, x),
                 ra = judge::Rounded(Fn::kAtan2, y, x2);
    if (!Same(s, rs) && bad[0]++ < 10) std::printf("MISS sin(%a) = %a, not %a\n", x, s, rs);
    if (!Same(c, rc) && bad[1]++ < 10) std::printf("MISS cos(%a) = %a, not %a\n", x, c, rc);
    if (!Same(a, ra) && bad[2]++ < 10)
      std::printf("MISS atan2(%a, %a) = %a, not %a\n", y, x2, a, ra);
    if ((!Same(ss, rs) || !Same(cc, rc)) && bad[3]++ < 10) std::printf("MISS sincos(%a)\n", x);
    bt[held] = x, by[held] = y, bx[held] = x2;
    rS[held] = rs, rC[held] = rc, rA[held] = ra;
    if (++held == kBatch || i + 1 == n) flush();
    lib[0] += !Same(std::sin(x), rs);
    lib[1] += !Same(std::cos(x), rc);
    lib[2] += !Same(std::atan2(y, x2), ra);
    if (i % 64 == 0) {  // the hardest of a sample
      Keep(top[0], {judge::Hardness(Fn::kSin, x), x, 0});
      Keep(top[1], {judge::Hardness(Fn::kCos, x), x, 0});
      Keep(top[2], {judge::Hardness(Fn::kAtan2, y, x2), y, x2});
    }
  }
  const long long acc = crmath_detail::AccurateCalls() - acc0;
  std::printf("arguments per function: %ld (seed %" PRIu64 ")\n", n, seed);
  std::printf("misrounded: sin %ld, cos %ld, atan2 %ld, sincos %ld\n", bad[0], bad[1], bad[2],
              bad[3]);
  std::printf("misrounded by the array forms: CrSinCosN %ld, CrAtan2N %ld\n", badN[0], badN[1]);
  std::printf("accurate path: %lld in %ld calls and %ld array elements; undecided %lld\n", acc,
              5 * n, 2 * n, crmath_detail::UndecidedCalls());
  std::printf("C library misrounded: sin %ld, cos %ld, atan2 %ld\n", lib[0], lib[1], lib[2]);
  std::printf("time in our functions: %.2f s (%.0f ns per call)\n", ours, ours / (5.0 * n) * 1e9);
  std::printf("time in the array forms: %.2f s (%.0f ns per element and function)\n", oursN,
              oursN / (2.0 * n) * 1e9);
  const char* names[3] = {"sin", "cos", "atan2"};
  for (int f = 0; f < 3; ++f)
    for (const Hard& h : top[f])
      if (f == 2)
        std::printf("hardest sampled atan2(%a, %a): %.1f bits\n", h.a, h.b, h.h);
      else
        std::printf("hardest sampled %s(%a): %.1f bits\n", names[f], h.a, h.h);
  return bad[0] || bad[1] || bad[2] || bad[3] || badN[0] || badN[1] ? 1 : 0;
}

// The double within 64 units of v whose f lies nearest a midpoint.
Hard Nearest(Fn f, double v, double other) {
  Hard best{-1, v, other};
  double x = v;
  for (int k = 0; k < 64; ++k) x = std::nextafter(x, 0.0);
  for (int k = 0; k < 129; ++k, x = std::nextafter(x, 1e300)) {
    const double h = f == Fn::kAtan2 ? judge::Hardness(f, x, other) : judge::Hardness(f, x);
    if (h > best.h) best = {h, x, other};
  }
  return best;
}

void Print(Fn f, const Hard& c, const char* why) {
  const char* name = f == Fn::kSin ? "kSin" : f == Fn::kCos ? "kCos" : "kAtan2";
  std::printf("    {Fn::%s, %a, %a, %a},  // %s", name, c.a, c.b, judge::Rounded(f, c.a, c.b), why);
  if (c.h > 0) std::printf(", %.0f bits", c.h);
  std::printf("\n");
}

int HardCases() {
  // sin x = x - x^3/6 + ...: where x^3/6 is (k + 1/2) units of x's last
  // place, sin x lies next to the midpoint below x.
  for (int e = -26; e <= -12; e += 2)
    for (double m : {1.1, 2.5, 6.0}) {
      const double k = std::floor(m * std::ldexp(1.0, 2 * e + 52) / 6);
      const double x0 = std::cbrt(6 * (k + 0.5) * std::ldexp(1.0, e - 52));
      if (x0 >= std::ldexp(1.0, e) && x0 < std::ldexp(1.0, e + 1))
        Print(Fn::kSin, Nearest(Fn::kSin, x0, 0), "x^3/6 at a half unit");
    }
  // cos x = 1 - x^2/2 + ...: next to 1 - (k + 1/2) 2^-53.
  for (int k : {0, 1, 2, 5, 40, 1000, 100000})
    Print(Fn::kCos, Nearest(Fn::kCos, std::sqrt((2 * k + 1) * 0x1p-53), 0), "x^2/2 at a half unit");
  // atan z = z - z^3/3 + ...
  for (int e = -26; e <= -12; e += 2)
    for (double m : {1.1, 2.5, 6.0}) {
      const double k = std::floor(m * std::ldexp(1.0, 2 * e + 52) / 3);
      const double z0 = std::cbrt(3 * (k + 0.5) * std::ldexp(1.0, e - 52));
      if (z0 >= std::ldexp(1.0, e) && z0 < std::ldexp(1.0, e + 1))
        Print(Fn::kAtan2, Nearest(Fn::kAtan2, z0, 1.0), "z^3/3 at a half unit");
    }
  // Doubles next to multiples of pi/2, and the double nearest one of all
  // (6381956970095103 * 2^797).
  for (double k : {1.0, 2.0, 3.0, 4.0, 1000.0, 123456.0, 1e9}) {
    const double x = k * 1.5707963267948966;
    Print(Fn::kSin, {judge::Hardness(Fn::kSin, x), x, 0}, "next to k pi/2");
    Print(Fn::kCos, {judge::Hardness(Fn::kCos, x), x, 0}, "next to k pi/2");
  }
  const double far = std::ldexp(6381956970095103.0, 797);
  Print(Fn::kSin, {judge::Hardness(Fn::kSin, far), far, 0}, "nearest double to a multiple of pi/2");
  Print(Fn::kCos, {judge::Hardness(Fn::kCos, far), far, 0}, "nearest double to a multiple of pi/2");
  // Subnormal quotients that are exact midpoints: atan lies just below.
  for (double y : {0x1p-1074, 0x3p-1074, 0x5p-1074, 0x1.0000000000001p-1022, 0x7p-1074}) {
    Print(Fn::kAtan2, {0, y, 2.0}, "subnormal quotient at a midpoint");
    Print(Fn::kAtan2, {0, -y, 2.0}, "subnormal quotient at a midpoint");
  }
  Print(Fn::kAtan2, {0, 0x3p-1074, -2.0}, "pi minus a subnormal");
  Print(Fn::kAtan2, {0, 2.0, 0x3p-1074}, "pi/2 minus a subnormal");
  Print(Fn::kAtan2, {0, 1e308, 1e-308}, "quotient overflows");
  Print(Fn::kAtan2, {0, 1e-308, 1e308}, "quotient underflows to 0");
  Print(Fn::kAtan2, {0, -1e-308, -1e308}, "-pi plus an underflow");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "run")
    return Run(std::atol(argv[2]), std::strtoull(argv[3], nullptr, 10));
  if (argc == 2 && std::string(argv[1]) == "hard") return HardCases();
  std::fprintf(stderr, "usage: trig-check run N SEED | trig-check hard\n");
  return 2;
}
