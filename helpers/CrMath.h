// CrMath: correctly rounded sine, cosine and two-argument arc tangent.
// Every finite argument gives the exact value rounded to the nearest double,
// so that every platform computes the same bits; infinities, NaN and signed
// zeros give what the C library gives.
#pragma once

double CrSin(double x);
double CrCos(double x);
void CrSinCos(double x, double& s, double& c);
double CrAtan2(double y, double x);

// The same over arrays, element by element: s[i], c[i] = sin and cos of t[i];
// out[i] = atan2 of y[i], x[i]. The elements are independent, so that they
// are computed side by side; every result has the bits of the single call.
void CrSinCosN(const double* t, double* s, double* c, int n);
void CrAtan2N(const double* y, const double* x, double* out, int n);

// For the tests: the accurate path alone, and how often it ran.
namespace crmath_detail {
double SinAccurate(double x);
double CosAccurate(double x);
double Atan2Accurate(double y, double x);
// Entries of the written-out sin and cos table that differ from their
// recomputation in fixed point (0).
int SinCosTableErrors();
long long AccurateCalls();   // calls that the fast path could not decide
long long UndecidedCalls();  // accurate results too close to a midpoint to trust (stays 0)
}  // namespace crmath_detail
