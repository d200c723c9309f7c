// CrMath's functions answered by MPFR, for checking expected values of the
// tests independently of helpers/CrMath.cpp: linked before the core library,
// these take the place of ours, e.g.
//   g++ -std=c++20 -O2 -ffp-contract=off -fno-math-errno -I. check.cpp \
//       bench/trig/mpfr_crmath.cpp build/linux/libcenterline_core.a -lmpfr -lgmp
// (check.cpp printing EllipseArcLength(0, 0, 2, 0.5, 0, 90, 0) with %.17g).
// Not built by CMake.
#include "tests/MpfrJudge.h"

double CrSin(double x) { return judge::Rounded(judge::Fn::kSin, x); }
double CrCos(double x) { return judge::Rounded(judge::Fn::kCos, x); }
void CrSinCos(double x, double& s, double& c) {
  s = CrSin(x);
  c = CrCos(x);
}
double CrAtan2(double y, double x) { return judge::Rounded(judge::Fn::kAtan2, y, x); }
