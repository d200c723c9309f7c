// stub: replaced by the implementation
#include "helpers/MyFunc.h"

int ToInt(std::u16string_view s) {
  (void)s;
  return 0;
}

std::u16string IntToText(int v) {
  (void)v;
  return {};
}

double ToFloat(std::u16string_view s) {
  (void)s;
  return 0;
}

std::u16string FloatToText(double v) {
  (void)v;
  return {};
}

std::u16string FormatFixed(double v, int decimals) {
  (void)v;
  (void)decimals;
  return {};
}

int TextLength(std::u16string_view s) {
  (void)s;
  return 0;
}

std::u16string CharAt(std::u16string_view s, int i) {
  (void)s;
  (void)i;
  return {};
}

int PosZero(std::u16string_view sub, std::u16string_view s) {
  (void)sub;
  (void)s;
  return 0;
}

std::u16string SubText(std::u16string_view s, int start) {
  (void)s;
  (void)start;
  return {};
}

std::u16string SubTextN(std::u16string_view s, int start, int count) {
  (void)s;
  (void)start;
  (void)count;
  return {};
}

std::u16string StripSpaces(std::u16string_view s) {
  (void)s;
  return {};
}

bool FileExistsSafe(const std::u16string& fn) {
  (void)fn;
  return false;
}

bool DeleteFileSafe(const std::u16string& fn) {
  (void)fn;
  return false;
}

bool EscapePressed() {
  return false;
}

int MakeRGB(int r, int g, int b) {
  (void)r;
  (void)g;
  (void)b;
  return 0;
}

void SwapFloat(double& a, double& b) {
  (void)a;
  (void)b;
}

double RotateX(double x, double y, double cx, double cy, double a) {
  (void)x;
  (void)y;
  (void)cx;
  (void)cy;
  (void)a;
  return 0;
}

double RotateY(double x, double y, double cx, double cy, double a) {
  (void)x;
  (void)y;
  (void)cx;
  (void)cy;
  (void)a;
  return 0;
}

void RotatePoint(double x, double y, double cx, double cy, double angleDeg, double& rx, double& ry) {
  (void)x;
  (void)y;
  (void)cx;
  (void)cy;
  (void)angleDeg;
  (void)rx;
  (void)ry;
}

double AngleOf(double dx, double dy) {
  (void)dx;
  (void)dy;
  return 0;
}

double AngleOfDeg(double dx, double dy) {
  (void)dx;
  (void)dy;
  return 0;
}

double Distance(double x1, double y1, double x2, double y2) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  return 0;
}

bool IsNear(double a, double b) {
  (void)a;
  (void)b;
  return false;
}

double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)px;
  (void)py;
  return 0;
}

bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy, double& r, double& sa, double& ea, bool& ccw) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)x3;
  (void)y3;
  (void)cx;
  (void)cy;
  (void)r;
  (void)sa;
  (void)ea;
  (void)ccw;
  return false;
}

double EllipseArcLength(double cx, double cy, double r, double he, double sa, double ea, double ka) {
  (void)cx;
  (void)cy;
  (void)r;
  (void)he;
  (void)sa;
  (void)ea;
  (void)ka;
  return 0;
}

void EllipseArcPointAt(double x0, double y0, double dir, double dist, double cx, double cy, double r, double he, double sa, double ea, double ka, double& rx, double& ry) {
  (void)x0;
  (void)y0;
  (void)dir;
  (void)dist;
  (void)cx;
  (void)cy;
  (void)r;
  (void)he;
  (void)sa;
  (void)ea;
  (void)ka;
  (void)rx;
  (void)ry;
}

