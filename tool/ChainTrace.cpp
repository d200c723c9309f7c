// The steps of tracing a curve that the tool and the equidistant line's
// measuring share.
#include "tool/ChainTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"

namespace {

// Arc angles in degrees become radians with pi in full precision.
constexpr double kPi = 3.14159265358979323846;

// The point of an arc at angle a (degrees).
void ArcPointAt(const TJwwEntArc& e, double a, double& x, double& y) {
  const double t = a / 180.0 * kPi;
  RotatePoint(e.cx + e.cr * CrCos(t), e.cy + e.cr * e.he * CrSin(t), e.cx, e.cy, e.ka, x, y);
}

}  // namespace

void AppendEndPoints(const TJGdata& jg, std::vector<TPntField>& pnt) {
  auto append = [&pnt](double x1, double y1, double x2, double y2, std::int8_t t1, int n,
                       const TJwwEntAttr& at) {
    pnt.push_back({x1, y1, n, at.LGrp, at.Lay, at.Col, at.Ltp, t1, 0, true});
    pnt.push_back({x2, y2, n, at.LGrp, at.Lay, at.Col, at.Ltp, t1, 1, true});
  };
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& e = jg.EntLine[i];
    append(e.x1, e.y1, e.x2, e.y2, 0, i, e.att);
  }
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc& e = jg.EntArc[i];
    // Snapping onto an arc divides by its flattening.
    if (std::fabs(e.he) <= kTolerance) continue;
    double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
    ArcPointAt(e, e.sa, sx, sy);
    ArcPointAt(e, e.ea, ex, ey);
    if (std::fabs(ex - sx) <= kTolerance && std::fabs(ey - sy) <= kTolerance) continue;
    append(sx, sy, ex, ey, 1, i, e.att);
  }
}

std::size_t MostEndPoints(const TJGdata& jg) {
  return 2 * (static_cast<std::size_t>(std::max(jg.EntLineN, 0)) +
              static_cast<std::size_t>(std::max(jg.EntArcN, 0)));
}

void SnapOntoElement(const std::vector<TPntField>& pnt, const TJGdata& jg, int a, double& x,
                     double& y) {
  const TPntField& p = pnt[a];
  if (p.t1 == 0) {
    const TJwwEntLine& e = jg.EntLine[p.n];
    const double g = AngleOf(e.x2 - e.x1, e.y2 - e.y1);
    const double r = RotateX(x, y, e.x1, e.y1, -g);
    x = RotateX(r, e.y1, e.x1, e.y1, g);
    y = RotateY(r, e.y1, e.x1, e.y1, g);
    return;
  }
  const TJwwEntArc& e = jg.EntArc[p.n];
  double u = 0.0, v = 0.0;
  RotatePoint(x, y, e.cx, e.cy, -e.ka, u, v);
  v = e.cy + (v - e.cy) / e.he;
  const double t = AngleOf(u - e.cx, v - e.cy);
  RotatePoint(e.cx + e.cr * CrCos(t), e.cy + e.cr * e.he * CrSin(t), e.cx, e.cy, e.ka, x, y);
}
