// Distances to lines, circular and elliptic arcs, and the nearest points.
#include "tool/PieceDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "helpers/CrMath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586477;
constexpr double kInf = std::numeric_limits<double>::infinity();

double Sq(double v) { return v * v; }

// Parametric angle t on the arc from t0 through sweep.
bool OnArc(double t, double t0, double sweep) {
  double d = std::fmod(t - t0, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d <= sweep;
}

// The foot of (x, y) on the segment as a share of the way from (x1, y1),
// clamped to the segment (0 where it has no length or the share is not a
// number).
inline double SegmentShare(double x1, double y1, double x2, double y2, double x, double y) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  if (!std::isfinite(t)) t = 0.0;
  return t;
}

inline double SegmentDistanceAt(double x1, double y1, double x2, double y2, double x, double y,
                                double t) {
  const double fx = x - (x1 + t * (x2 - x1)), fy = y - (y1 + t * (y2 - y1));
  return std::sqrt(fx * fx + fy * fy);
}

struct EllipseQuery {
  double a, b, p, q;
  double Sq(double t) const {
    double s = 0.0, c = 0.0;
    CrSinCos(t, s, c);
    const double dx = p - a * c;
    const double dy = q - b * s;
    return dx * dx + dy * dy;
  }
  // A few Newton steps on the derivative of the squared distance, each kept
  // only when it brings the point nearer: a candidate found through an
  // ill-conditioned formula lands on its stationary point.
  double Polish(double t) const {
    double g = Sq(t);
    for (int i = 0; i < 6; ++i) {
      double s = 0.0, c = 0.0;
      CrSinCos(t, s, c);
      const double h = a * p * s - b * q * c + (b * b - a * a) * s * c;
      const double h1 = a * p * c + b * q * s + (b * b - a * a) * (c * c - s * s);
      if (!(h1 > 0)) break;
      const double tn = t - h / h1;
      const double gn = Sq(tn);
      if (!(gn < g)) break;
      t = tn;
      g = gn;
    }
    return t;
  }
};

// Halvings of a bracket of the ellipse's stationary points: enough for
// Newton's steps in the angle to take over.
constexpr int kHalvings = 36;

// The root of a monotone F between lo and hi, where F(lo) has the sign
// `loPositive`; bounded halvings.
template <class F>
double Bisect(F f, double lo, double hi, bool loPositive) {
  for (int i = 0; i < kHalvings; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    if ((f(mid) > 0) == loPositive) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo + (hi - lo) / 2;
}

// The squared distance from (p, q) to the nearest point of the arc and, in
// t, its parametric angle.
double EllipseArcNearestSq(double a, double b, double t0, double sweep, double p, double q,
                           double& t) {
  const EllipseQuery e{a, b, p, q};
  const double atStart = e.Sq(t0), atEnd = e.Sq(t0 + sweep);
  double best = std::min(atStart, atEnd);
  t = atStart <= atEnd ? t0 : t0 + sweep;
  auto consider = [&](double at) {
    if (!OnArc(at, t0, sweep)) return;
    const double d = e.Sq(at);
    if (d < best) {
      best = d;
      t = at;
    }
  };
  if (a == b) {
    // A circle: the nearest point lies on the ray through the point.
    if (p != 0 || q != 0) consider(CrAtan2(q, p));
    return best;
  }
  // The other stationary points in the quadrant of (|p|, |q|), mirrored back.
  const double sp = p < 0 ? -1.0 : 1.0, sq = q < 0 ? -1.0 : 1.0;
  const double P = std::fabs(p), Q = std::fabs(q);
  // The axis ends are stationary for points on an axis (and taken for any
  // point the formulas below cannot place).
  if (!(P > 0 && Q > 0)) {
    for (int k = 0; k < 4; ++k) consider(k * (kPi / 2));
  }
  auto add = [&](double x, double y) { consider(e.Polish(CrAtan2(sq * y / b, sp * x / a))); };
  if (P > 0 && Q > 0) {
    // Stationary points (a^2 P / (t + a^2), b^2 Q / (t + b^2)) at the roots
    // of F: one beyond both poles (the nearest point of the whole ellipse),
    // none or two between them.
    const double m = std::min(a, b), M = std::max(a, b);
    const double along = (m == b) ? Q : P;  // the coordinate along the shorter axis
    auto F = [&](double s) { return Sq(a * P / (s + a * a)) + Sq(b * Q / (s + b * b)) - 1; };
    auto point = [&](double s) { add(a * a * P / (s + a * a), b * b * Q / (s + b * b)); };
    point(Bisect(F, -m * m + m * along, -m * m + std::sqrt(Sq(a * P) + Sq(b * Q)), true));
    // Between the poles F is convex; two roots only inside the evolute.
    if (InsideEvolute(a, b, P, Q)) {
      const double lo = -M * M, hi = -m * m;
      auto slope = [&](double s) {
        const double ua = s + a * a, ub = s + b * b;
        return -Sq(a * P) / (ua * ua * ua) - Sq(b * Q) / (ub * ub * ub);
      };
      // The slope runs from minus to plus infinity.
      const double low = Bisect(slope, lo, hi, false);
      if (F(low) < 0) {
        point(Bisect(F, lo, low, true));
        point(Bisect(F, low, hi, false));
      }
    }
  } else if (P > 0) {
    const double x = a * a * P / (a * a - b * b);
    if (std::fabs(x) <= a) {
      const double y = b * std::sqrt(std::max(0.0, 1 - Sq(x / a)));
      add(x, y);
      add(x, -y);
    }
  } else if (Q > 0) {
    const double y = b * b * Q / (b * b - a * a);
    if (std::fabs(y) <= b) {
      const double x = a * std::sqrt(std::max(0.0, 1 - Sq(y / b)));
      add(x, y);
      add(-x, y);
    }
  }
  return best;
}

// (x, y) in an arc piece's own frame, where the arc is (a cos t, b sin t).
void ArcFrame(const ChainPiece& c, double x, double y, double& p, double& q) {
  const double dx = x - c.cx, dy = y - c.cy;
  const double u = dx * c.cosK + dy * c.sinK;
  const double v = -dx * c.sinK + dy * c.cosK;
  p = c.sx * u;
  q = c.sy * v;
}

}  // namespace

double CubeRoot(double x) {
  if (!(x > 0) || !std::isfinite(x)) return x;
  // x = m 2^e with e a multiple of 3 and m in [1/2, 4): the root of m by
  // Newton's steps from a line through the root's ends, 2^(e/3) exactly.
  int e = 0;
  double m = std::frexp(x, &e);
  const int r = ((e % 3) + 3) % 3;
  m = std::ldexp(m, r);
  e -= r;
  double y = 0.7 + 0.25 * m;
  for (int i = 0; i < 6; ++i) y -= (y * y * y - m) / (3 * y * y);
  return std::ldexp(y, e / 3);
}

bool InsideEvolute(double a, double b, double P, double Q) {
  const double m = std::min(a, b), M = std::max(a, b);
  const double inside = CubeRoot(Sq(a * P)) + CubeRoot(Sq(b * Q));
  return inside <= CubeRoot(Sq(M * M - m * m)) * (1 + 1e-9);
}

double EllipseArcDistance(double a, double b, double t0, double sweep, double p, double q) {
  double t = 0.0;
  return std::sqrt(EllipseArcNearestSq(a, b, t0, sweep, p, q, t));
}

double EllipseArcNearest(double a, double b, double t0, double sweep, double p, double q,
                         double& t) {
  return std::sqrt(EllipseArcNearestSq(a, b, t0, sweep, p, q, t));
}

double SegmentDistance(double x1, double y1, double x2, double y2, double x, double y) {
  return SegmentDistanceAt(x1, y1, x2, y2, x, y, SegmentShare(x1, y1, x2, y2, x, y));
}

double PieceDistance(const ChainPiece& c, double x, double y) {
  if (!c.arc) return SegmentDistance(c.x1, c.y1, c.x2, c.y2, x, y);
  double p = 0.0, q = 0.0;
  ArcFrame(c, x, y, p, q);
  return EllipseArcDistance(c.a, c.b, c.t0, c.sweep, p, q);
}

PiecePoint NearestOnPiece(const ChainPiece& c, double x, double y) {
  PiecePoint r;
  if (!c.arc) {
    r.t = SegmentShare(c.x1, c.y1, c.x2, c.y2, x, y);
    r.dist = SegmentDistanceAt(c.x1, c.y1, c.x2, c.y2, x, y, r.t);
    r.x = c.x1 + r.t * (c.x2 - c.x1);
    r.y = c.y1 + r.t * (c.y2 - c.y1);
    r.at = r.t == 0 ? PiecePoint::Start : r.t == 1 ? PiecePoint::End : PiecePoint::Inside;
    return r;
  }
  double p = 0.0, q = 0.0;
  ArcFrame(c, x, y, p, q);
  r.dist = EllipseArcNearest(c.a, c.b, c.t0, c.sweep, p, q, r.t);
  ArcPoint(c, r.t, r.x, r.y);
  const bool first = r.t == c.t0, last = r.t == c.t0 + c.sweep;
  if (first || last) r.at = first != c.reversed ? PiecePoint::Start : PiecePoint::End;
  return r;
}

double ChainDistance(const std::vector<ChainPiece>& chain, double x, double y) {
  double best = kInf;
  for (const ChainPiece& c : chain) best = std::min(best, PieceDistance(c, x, y));
  return best;
}

ChainPoint NearestOnChain(const std::vector<ChainPiece>& chain, double x, double y) {
  ChainPoint best;
  best.piece = chain.size();
  best.on.dist = kInf;
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const double d = PieceDistance(chain[k], x, y);
    if (d < best.on.dist) {
      best.piece = k;
      best.on.dist = d;
    }
  }
  if (best.piece < chain.size()) best.on = NearestOnPiece(chain[best.piece], x, y);
  return best;
}
