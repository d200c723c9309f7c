// MyFunc: small stateless helpers shared by every module: number and text
// conversion, text access, file and keyboard probes, colour packing, plane
// geometry and the measurement of circular and elliptic arcs.
#pragma once

#include <string>
#include <string_view>

// --- text and numbers
int ToInt(std::u16string_view s);  // 0 when not a valid integer
std::u16string IntToText(int v);
double ToFloat(std::u16string_view s);               // 0 when not a valid number
std::u16string FloatToText(double v);                // general format, 15 digits, always "."
std::u16string FormatFixed(double v, int decimals);  // regional separators
int TextLength(std::u16string_view s);
std::u16string CharAt(std::u16string_view s, int i);
int PosZero(std::u16string_view sub, std::u16string_view s);
std::u16string SubText(std::u16string_view s, int start);
std::u16string SubTextN(std::u16string_view s, int start, int count);
std::u16string StripSpaces(std::u16string_view s);
bool FileExistsSafe(const std::u16string& fn);
bool DeleteFileSafe(const std::u16string& fn);
bool EscapePressed();
int MakeRGB(int r, int g, int b);

// --- plane geometry (radians unless named otherwise)
void SwapFloat(double& a, double& b);
double RotateX(double x, double y, double cx, double cy, double a);
double RotateY(double x, double y, double cx, double cy, double a);
void RotatePoint(double x, double y, double cx, double cy, double angleDeg, double& rx, double& ry);
double AngleOf(double dx, double dy);
// AngleOf of each (dx[i], dy[i]) into out[i], the elements side by side.
void AngleOfN(const double* dx, const double* dy, double* out, int n);
double AngleOfDeg(double dx, double dy);
double Distance(double x1, double y1, double x2, double y2);
bool IsNear(double a, double b);
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);
bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                       double& cy, double& r, double& sa, double& ea, bool& ccw);

// --- circular and elliptic arcs (angles in degrees)
double EllipseArcLength(double cx, double cy, double r, double he, double sa, double ea, double ka);
void EllipseArcPointAt(double x0, double y0, double dir, double dist, double cx, double cy,
                       double r, double he, double sa, double ea, double ka, double& rx,
                       double& ry);
