// CrMath: correctly rounded sine, cosine and two-argument arc tangent.
// Every finite argument gives the exact value rounded to the nearest double,
// so that every platform computes the same bits; infinities, NaN and signed
// zeros give what the C library gives.
#pragma once

double CrSin(double x);
double CrCos(double x);
void CrSinCos(double x, double& s, double& c);
double CrAtan2(double y, double x);

// For the tests: the accurate path alone, and how often it ran.
namespace crmath_detail {
double SinAccurate(double x);
double CosAccurate(double x);
double Atan2Accurate(double y, double x);
long long AccurateCalls();   // calls that the fast path could not decide
long long UndecidedCalls();  // accurate results too close to a midpoint to trust (stays 0)
}  // namespace crmath_detail
