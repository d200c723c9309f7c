// A judge for the equidistant vertices in 200-bit arithmetic (Linux test
// builds only): the distances from a point of a rung to each traced chain,
// the root of their difference next to a vertex, and a proof that no root
// lies nearer the rung's midpoint. Independent of the code under test: it
// reads only the pieces' shapes.
#pragma once

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tool/Equidistant.h"

namespace judge {

constexpr mpfr_prec_t kBits = 200;

// An MPFR number that frees itself.
class Big {
 public:
  Big() { mpfr_init2(v_, kBits); }
  explicit Big(double d) : Big() { mpfr_set_d(v_, d, MPFR_RNDN); }
  Big(const Big& o) : Big() { mpfr_set(v_, o.v_, MPFR_RNDN); }
  Big& operator=(const Big& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Big() { mpfr_clear(v_); }
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }
  double d() const { return mpfr_get_d(v_, MPFR_RNDN); }

  friend Big operator+(const Big& a, const Big& b) { return Op(mpfr_add, a, b); }
  friend Big operator-(const Big& a, const Big& b) { return Op(mpfr_sub, a, b); }
  friend Big operator*(const Big& a, const Big& b) { return Op(mpfr_mul, a, b); }
  friend Big operator/(const Big& a, const Big& b) { return Op(mpfr_div, a, b); }
  friend bool operator<(const Big& a, const Big& b) { return mpfr_less_p(a.v_, b.v_); }
  friend Big Sqrt(const Big& a) {
    Big r;
    mpfr_sqrt(r.v_, a.v_, MPFR_RNDN);
    return r;
  }
  friend Big Abs(const Big& a) {
    Big r;
    mpfr_abs(r.v_, a.v_, MPFR_RNDN);
    return r;
  }
  int Sign() const { return mpfr_sgn(v_); }

 private:
  template <class F>
  static Big Op(F f, const Big& a, const Big& b) {
    Big r;
    f(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  mpfr_t v_;
};

inline Big Min(const Big& a, const Big& b) { return b < a ? b : a; }

// Distance from (px, py) to the segment from (x1, y1) to (x2, y2).
inline Big SegmentDistance(double x1, double y1, double x2, double y2, const Big& px,
                           const Big& py) {
  const Big ax(x1), ay(y1);
  const Big ex = Big(x2) - ax, ey = Big(y2) - ay;
  const Big wx = px - ax, wy = py - ay;
  const Big len2 = ex * ex + ey * ey;
  Big u;
  if (len2.Sign() > 0) {
    u = (wx * ex + wy * ey) / len2;
    if (u.Sign() < 0) u = Big(0.0);
    if (Big(1.0) < u) u = Big(1.0);
  }
  const Big fx = wx - u * ex, fy = wy - u * ey;
  return Sqrt(fx * fx + fy * fy);
}

// Distance from (p, q) to the arc (a cos t, b sin t), t from t0 through
// sweep: its ends and every interior minimum of the squared distance. Those
// are bracketed by a dense scan of the derivative in doubles, halved, and
// finished by Newton's steps in full precision; at a minimum the distance
// changes only with the square of the angle's error.
inline Big EllipseArcDistance(double a, double b, double t0, double sweep, const Big& p,
                              const Big& q) {
  const Big A(a), B(b);
  auto distAt = [&](const Big& t) {
    Big s, c;
    mpfr_sin_cos(s.get(), c.get(), t.get(), MPFR_RNDN);
    const Big dx = p - A * c, dy = q - B * s;
    return Sqrt(dx * dx + dy * dy);
  };
  Big best = Min(distAt(Big(t0)), distAt(Big(t0) + Big(sweep)));
  const double pd = p.d(), qd = q.d();
  // Half the derivative of the squared distance, in doubles.
  auto h = [&](double t) {
    return a * pd * std::sin(t) - b * qd * std::cos(t) +
           (b * b - a * a) * std::sin(t) * std::cos(t);
  };
  constexpr int kScan = 2048;
  double prevT = t0, prevH = h(t0);
  for (int i = 1; i <= kScan; ++i) {
    const double t = t0 + sweep * i / kScan, ht = h(t);
    if (prevH < 0 && ht >= 0) {  // the squared distance turns from falling to rising
      double lo = prevT, hi = t;
      for (int k = 0; k < 80; ++k) {
        const double m = lo + (hi - lo) / 2;
        if (!(m > lo && m < hi)) break;
        (h(m) < 0 ? lo : hi) = m;
      }
      Big tt(lo + (hi - lo) / 2);
      for (int k = 0; k < 6; ++k) {
        Big s, c;
        mpfr_sin_cos(s.get(), c.get(), tt.get(), MPFR_RNDN);
        const Big k2 = B * B - A * A;
        const Big hv = A * p * s - B * q * c + k2 * s * c;
        const Big h1 = A * p * c + B * q * s + k2 * (c * c - s * s);
        if (h1.Sign() <= 0) break;
        const Big next = tt - hv / h1;
        // Newton's step stays on the arc's stretch between the samples.
        if (next.d() < prevT || next.d() > t) break;
        tt = next;
      }
      best = Min(best, distAt(tt));
    }
    prevT = t;
    prevH = ht;
  }
  return best;
}

inline Big PieceDistance(const ChainPiece& c, const Big& x, const Big& y) {
  if (!c.arc) return SegmentDistance(c.x1, c.y1, c.x2, c.y2, x, y);
  const Big dx = x - Big(c.cx), dy = y - Big(c.cy);
  const Big ck(c.cosK), sk(c.sinK);
  const Big u = dx * ck + dy * sk, v = dy * ck - dx * sk;
  return EllipseArcDistance(c.a, c.b, c.t0, c.sweep, Big(c.sx) * u, Big(c.sy) * v);
}

// A box around a piece that does not trust the piece's own: a line's ends,
// a whole ellipse's enclosing square.
struct Box {
  double minx, miny, maxx, maxy;
};
inline Box BoxOf(const ChainPiece& c) {
  if (!c.arc)
    return {std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)};
  const double r = std::max(c.a, c.b) * (1 + 1e-9);
  return {c.cx - r, c.cy - r, c.cx + r, c.cy + r};
}

// Distance in doubles from a box to the segment (x1, y1)-(x2, y2), a lower
// bound up to rounding.
inline double BoxSegmentGap(const Box& b, double x1, double y1, double x2, double y2) {
  auto inside = [&](double x, double y) {
    return x >= b.minx && x <= b.maxx && y >= b.miny && y <= b.maxy;
  };
  if (inside(x1, y1) || inside(x2, y2)) return 0.0;
  auto seg = [](double ax, double ay, double bx, double by, double px, double py) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
  };
  const double cx[4] = {b.minx, b.maxx, b.maxx, b.minx}, cy[4] = {b.miny, b.miny, b.maxy, b.maxy};
  // A segment crossing the box crosses one of its sides.
  auto cross = [](double ax, double ay, double bx, double by, double cx0, double cy0, double dx0,
                  double dy0) {
    auto o = [](double px, double py, double qx, double qy, double rx, double ry) {
      return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const double o1 = o(ax, ay, bx, by, cx0, cy0), o2 = o(ax, ay, bx, by, dx0, dy0);
    const double o3 = o(cx0, cy0, dx0, dy0, ax, ay), o4 = o(cx0, cy0, dx0, dy0, bx, by);
    return (o1 <= 0) != (o2 <= 0) && (o3 <= 0) != (o4 <= 0);
  };
  double gap = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    if (cross(x1, y1, x2, y2, cx[k], cy[k], cx[n], cy[n])) return 0.0;
    gap = std::min({gap, seg(x1, y1, x2, y2, cx[k], cy[k]), seg(cx[k], cy[k], cx[n], cy[n], x1, y1),
                    seg(cx[k], cy[k], cx[n], cy[n], x2, y2)});
  }
  return gap;
}

// What the judge finds for one rung and its vertex.
struct Verdict {
  bool kept = false;     // the vertex is the midpoint, no root next to it
  double error = 0.0;    // |vertex - exact root| over the rung's length
  bool root = false;     // a change of sign lies next to the vertex
  bool nearest = false;  // and no root lies nearer the midpoint (beyond 1e-13 of the rung)
  bool resolved = true;  // the proof of `nearest` ended within its steps
  // The walk from the midpoint met a difference of exactly zero before the
  // vertex's root. A root that crosses zero only stalls the walk (its steps
  // shrink toward it, `resolved` false); in 200 bits an exact zero comes of
  // chains that coincide along a stretch of the rung, every point of which
  // is a root. Such rungs are counted apart.
  bool flat = false;
};

// The rung from (x1, y1) to (x2, y2) and the vertex v on it, against the
// chains c1 and c2.
class Rung {
 public:
  Rung(const std::vector<ChainPiece>& c1, const std::vector<ChainPiece>& c2, double x1, double y1,
       double x2, double y2)
      : x1_(x1), y1_(y1), x2_(x2), y2_(y2), len_(std::hypot(x2 - x1, y2 - y1)) {
    // Only pieces that can be nearest somewhere on the rung: along it the
    // distance to a chain is at most (dA + dB + length) / 2 by its ends'.
    for (int k = 0; k < 2; ++k) {
      const std::vector<ChainPiece>& c = k == 0 ? c1 : c2;
      double da = 1e300, db = 1e300;
      for (const ChainPiece& p : c) {
        // Any point of a piece bounds the distance from above: a line's
        // nearest point, an arc's start.
        double px = p.x1, py = p.y1;
        if (p.arc) {
          const double u = p.sx * p.a * std::cos(p.t0), v = p.sy * p.b * std::sin(p.t0);
          px = p.cx + u * p.cosK - v * p.sinK;
          py = p.cy + u * p.sinK + v * p.cosK;
        }
        auto upper = [&](double x, double y) {
          if (p.arc) return std::hypot(x - px, y - py);
          const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, l2 = dx * dx + dy * dy;
          const double t =
              l2 > 0 ? std::clamp(((x - p.x1) * dx + (y - p.y1) * dy) / l2, 0.0, 1.0) : 0.0;
          return std::hypot(x - p.x1 - t * dx, y - p.y1 - t * dy);
        };
        da = std::min(da, upper(x1, y1));
        db = std::min(db, upper(x2, y2));
      }
      const double reach =
          (da + db + len_) / 2 * (1 + 1e-6) +
          1e-9 * (len_ + std::fabs(x1) + std::fabs(y1) + std::fabs(x2) + std::fabs(y2));
      for (const ChainPiece& p : c)
        if (BoxSegmentGap(BoxOf(p), x1, y1, x2, y2) <= reach) near_[k].push_back(p);
    }
  }

  // d1 - d2 at the rung's point t (a share of the rung from its start).
  Big F(const Big& t) const {
    const Big x = Big(x1_) + t * (Big(x2_) - Big(x1_));
    const Big y = Big(y1_) + t * (Big(y2_) - Big(y1_));
    Big d[2];
    for (int k = 0; k < 2; ++k) {
      bool first = true;
      for (const ChainPiece& p : near_[k]) {
        const Big v = PieceDistance(p, x, y);
        if (first || v < d[k]) d[k] = v;
        first = false;
      }
    }
    return d[0] - d[1];
  }

  // `widest`: how far, in shares of the rung, a root next to the vertex is
  // looked for.
  Verdict Judge(double vx, double vy, double widest = 1e-9) const {
    Verdict out;
    const Big ex = Big(x2_) - Big(x1_), ey = Big(y2_) - Big(y1_);
    const Big len2 = ex * ex + ey * ey;
    const Big wx = Big(vx) - Big(x1_), wy = Big(vy) - Big(y1_);
    const Big tv = (wx * ex + wy * ey) / len2;
    // Off the rung's line, as a share of the rung.
    const double off = Abs(wx * ey - wy * ex).d() / len2.d();
    const Big half(0.5);
    // The change of sign next to the vertex, then halved down to 1e-30.
    const Big ftv = F(tv);
    Big lo = tv, hi = tv, flo = ftv, fhi = ftv;
    double w = 1e-16;
    while (ftv.Sign() != 0 && w <= widest) {
      lo = tv - Big(w);
      hi = tv + Big(w);
      flo = F(lo);
      fhi = F(hi);
      if (flo.Sign() * ftv.Sign() <= 0) {
        hi = tv;
        fhi = ftv;
        break;
      }
      if (fhi.Sign() * ftv.Sign() <= 0) {
        lo = tv;
        flo = ftv;
        break;
      }
      w *= 4;
    }
    if (ftv.Sign() != 0 && flo.Sign() * fhi.Sign() > 0) {
      // No root next to it: a vertex kept at the midpoint is right only
      // where the rung has no root at all.
      out.kept = vx == (x1_ + x2_) / 2 && vy == (y1_ + y2_) / 2;
      out.error = out.kept ? 0.0 : 1.0;
      if (out.kept) out.nearest = WalkFree(half, out.resolved);
      return out;
    }
    out.root = true;
    Big tr = tv;
    if (ftv.Sign() != 0) {
      for (int i = 0; i < 110; ++i) {
        const Big m = lo + (hi - lo) / Big(2.0);
        const Big fm = F(m);
        if (fm.Sign() == 0) {
          lo = hi = m;
          break;
        }
        if (fm.Sign() == flo.Sign()) {
          lo = m;
          flo = fm;
        } else {
          hi = m;
        }
      }
      tr = lo + (hi - lo) / Big(2.0);
    }
    out.error = Abs(tr - tv).d() + off;
    // No root nearer the midpoint: outward from it on both sides, f moves by
    // at most twice the rung's length per unit of t, so at t no root lies
    // within |f(t)| / (2 length); steps of that size up to the root's
    // distance less 1e-13.
    out.nearest = WalkFree(Abs(tr - half) - Big(1e-13), out.resolved);
    out.flat = !out.nearest && out.resolved;
    return out;
  }

  // Whether no root lies within `reach` of the midpoint (in shares of the
  // rung): outward from it on both sides f moves by at most twice the
  // rung's length per unit of t, so at t no root lies within |f(t)| / (2
  // length); steps of that size. `resolved` false when the steps do not
  // end (a root or a near-touch in the way).
  bool WalkFree(const Big& reach, bool& resolved) const {
    const Big half(0.5);
    const Big ex = Big(x2_) - Big(x1_), ey = Big(y2_) - Big(y1_);
    const Big slope = Big(2.0) * Sqrt(ex * ex + ey * ey) * Big(1.0 + 1e-12);
    resolved = true;
    for (int side = -1; side <= 1; side += 2) {
      Big s(0.0);  // distance walked from the midpoint
      int steps = 0;
      while (s < reach) {
        const Big ft = F(side > 0 ? half + s : half - s);
        if (ft.Sign() == 0) return false;
        if (++steps > 20000) {
          resolved = false;
          return false;
        }
        s = s + Abs(ft) / slope;
      }
    }
    return true;
  }

  double Length() const { return len_; }

 private:
  double x1_, y1_, x2_, y2_, len_;
  std::vector<ChainPiece> near_[2];
};

}  // namespace judge
