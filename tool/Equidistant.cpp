// The equidistant center line. Each vertex slides along its rung to where
// the distances to the two traced chains agree; the distances are taken to
// the whole chains, through a hierarchy of the pieces' boxes in chain order
// that hands each rung the few pieces that can be nearest anywhere along it.
#include "tool/Equidistant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "exchange/JwwGaibu.h"
#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "platform/LargeMemory.h"
#include "tool/ChainTrace.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586477;
// The degree factor of RotatePoint, so that a tilt turns as it does there.
constexpr double kDegree = 0.017453292519943277778;
constexpr double kInf = std::numeric_limits<double>::infinity();
// How precisely a vertex is placed on its rung, as a share of the rung.
constexpr double kRungPrecision = 1e-12;
// The same, where the root is taken on a few pieces only.
constexpr double kFinePrecision = 1e-14;
// How far on either side of its estimate a root is first looked for, as a
// share of the rung.
constexpr double kGuessRoom = 1e-10;
// The rung is searched for a change of sign in this many parts, outward from
// its midpoint.
constexpr int kScanParts = 16;
// The pieces near a rung are gathered with this many rung lengths to spare,
// for the rungs that follow.
constexpr double kRoom = 1.0;

double Sq(double v) { return v * v; }

// Distance's own formula, here where the compiler can inline it.
double Dist(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The midpoint of two coordinates, as the center line takes it.
double Mid(double a, double b) {
  const double s = a + b;
  return std::isfinite(s) ? s / 2 : a / 2 + b / 2;
}

// PieceDistance, for the loops that call it most.
inline double DistanceTo(const ChainPiece& c, double x, double y) {
  return c.arc ? PieceDistance(c, x, y) : SegmentDistance(c.x1, c.y1, c.x2, c.y2, x, y);
}

}  // namespace

// --- the vertices

namespace {

// The boxes of both curves' pieces in chain order (curve 1 first), with a
// hierarchy over them: each box of a level holds two of the level below.
// It is built in linear passes, with no hashing or sorting, and since
// pieces next to each other in a chain lie close together, a query near the
// chains opens few boxes on each level.
struct Box {
  double minx, miny, maxx, maxy;
};

struct Boxes {
  const std::vector<ChainPiece>* curve1 = nullptr;
  const std::vector<ChainPiece>* curve2 = nullptr;
  std::size_t n1 = 0, count = 0;  // pieces of curve 1; of both, numbered curve 1 first
  const ChainPiece& Piece(std::size_t i) const { return i < n1 ? (*curve1)[i] : (*curve2)[i - n1]; }
  std::vector<Box> boxes;          // every level, the pieces' own first
  std::vector<std::size_t> level;  // where each level begins in boxes; the last holds one box
  // Per piece: its box's centre and half its diagonal.
  struct Centre {
    double mx, my, half;
  };
  std::vector<Centre> centres;
  // Per piece: whether its start (end) is the corner with a line before
  // (after) it in its chain: both of some length, the coordinates the same.
  // A line's length is taken where it is used.
  static constexpr std::uint8_t kCornerAtStart = 1, kCornerAtEnd = 2;
  std::vector<std::uint8_t> corners;
  struct Open {
    std::uint32_t level, index;
  };
  std::vector<Open> stack;  // a query's boxes still to open
};

// A line's length.
double LineLength(const ChainPiece& c) {
  const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
  return std::sqrt(dx * dx + dy * dy);
}

void BuildBoxes(Boxes& g) {
  const std::size_t n = g.count;
  // Every record is written once, in order: appended to room reserved
  // rather than cleared first and written over.
  g.centres.clear();
  g.centres.reserve(n);
  g.corners.clear();
  g.corners.reserve(n);
  g.level.clear();
  g.level.push_back(0);
  std::size_t all = n;
  for (std::size_t size = n; size > 1; size = (size + 1) / 2) all += (size + 1) / 2;
  g.boxes.clear();
  g.boxes.reserve(all);
  for (std::size_t i = 0; i < n; ++i) {
    const ChainPiece& c = g.Piece(i);
    g.centres.push_back(
        {(c.minx + c.maxx) / 2, (c.miny + c.maxy) / 2, Dist(c.minx, c.miny, c.maxx, c.maxy) / 2});
    // A box that is not a box (numbers out of range) is opened by every
    // query, and the piece is judged by its centre alone.
    const bool box = c.minx <= c.maxx && c.miny <= c.maxy;
    g.boxes.push_back(box ? Box{c.minx, c.miny, c.maxx, c.maxy} : Box{-kInf, -kInf, kInf, kInf});
    std::uint8_t corner =
        i > 0 && (g.corners[i - 1] & Boxes::kCornerAtEnd) ? Boxes::kCornerAtStart : 0;
    if (!c.arc && i + 1 != g.n1 && i + 1 < n) {
      const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
      const ChainPiece& q = g.Piece(i + 1);
      if (!q.arc && c.x2 == q.x1 && c.y2 == q.y1 && dx * dx + dy * dy > 0 &&
          Sq(q.x2 - q.x1) + Sq(q.y2 - q.y1) > 0)
        corner |= Boxes::kCornerAtEnd;
    }
    g.corners.push_back(corner);
  }
  std::size_t from = 0, size = n;
  while (size > 1) {
    const std::size_t to = from + size;
    for (std::size_t k = 0; k < size; k += 2) {
      Box b = g.boxes[from + k];
      if (k + 1 < size) {
        const Box o = g.boxes[from + k + 1];
        b = {std::min(b.minx, o.minx), std::min(b.miny, o.miny), std::max(b.maxx, o.maxx),
             std::max(b.maxy, o.maxy)};
      }
      g.boxes.push_back(b);
    }
    g.level.push_back(to);
    from = to;
    size = (size + 1) / 2;
  }
}

// Whether piece i may come within r of the segment from (x1, y1) along
// (dx, dy): its box's centre lies within r plus half the box's diagonal of
// the segment. Numbers that are not finite keep it, so that nothing is lost
// to overflow.
bool MayReach(const Boxes& g, int i, double x1, double y1, double dx, double dy, double len2,
              double r) {
  const Boxes::Centre& c = g.centres[static_cast<std::size_t>(i)];
  double t = len2 > 0 ? ((c.mx - x1) * dx + (c.my - y1) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double reach = r + c.half;
  const double gap = Sq(c.mx - (x1 + t * dx)) + Sq(c.my - (y1 + t * dy));
  return !(gap > Sq(reach));
}

// Every piece that may come within r of the segment from (x1, y1) to
// (x2, y2), by curve: its box's centre lies within r plus half the box's
// diagonal of the segment.
void Gather(Boxes& g, double x1, double y1, double x2, double y2, double r, std::vector<int>& c1,
            std::vector<int>& c2) {
  c1.clear();
  c2.clear();
  const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  auto take = [&](std::size_t i) {
    if (!MayReach(g, static_cast<int>(i), x1, y1, dx, dy, len2, r)) return;
    (i < g.n1 ? c1 : c2).push_back(static_cast<int>(i));
  };
  const double lox = std::min(x1, x2) - r, hix = std::max(x1, x2) + r;
  const double loy = std::min(y1, y2) - r, hiy = std::max(y1, y2) + r;
  if (!(std::isfinite(lox) && std::isfinite(hix) && std::isfinite(loy) && std::isfinite(hiy))) {
    for (std::size_t i = 0; i < g.count; ++i) take(i);
    return;
  }
  if (g.count == 0) return;
  // From the top box down, opening those that reach the segment's box
  // widened by r; the left one first, so that the pieces come in order.
  // Whether a box meets the query's is seldom foretold by the last one, so
  // it is taken without branches (| rather than ||) and a box is pushed
  // always, kept or dropped by the count.
  auto meets = [&](std::uint32_t lv, std::uint32_t k) {
    const Box& b = g.boxes[g.level[lv] + k];
    return !((b.maxx < lox) | (b.minx > hix) | (b.maxy < loy) | (b.miny > hiy));
  };
  // A box opened pushes at most four, two levels down, and the last pushed
  // is opened first: the stack holds at most three boxes a level above the
  // lowest, four on it.
  const auto top = static_cast<std::uint32_t>(g.level.size() - 1);
  g.stack.resize(4 * (std::size_t{top} + 1));
  Boxes::Open* stack = g.stack.data();
  std::size_t held = 0;
  stack[held] = {top, 0};
  held += meets(top, 0);
  while (held > 0) {
    const Boxes::Open at = stack[--held];
    // A box inside the query's box holds only pieces whose own boxes meet
    // it: they are taken in order without opening the levels between.
    const Box& b = g.boxes[g.level[at.level] + at.index];
    if (at.level == 0 || (b.minx >= lox && b.maxx <= hix && b.miny >= loy && b.maxy <= hiy)) {
      const std::size_t first = std::size_t{at.index} << at.level;
      const std::size_t last = std::min(g.count, (std::size_t{at.index} + 1) << at.level);
      for (std::size_t i = first; i < last; ++i) take(i);
      continue;
    }
    // Two levels down at once where there are two: where the level between
    // would drop a box or take it whole, its own two are dropped or taken
    // whole alike, in the same order.
    const std::uint32_t step = at.level >= 2 ? 2 : 1;
    const std::uint32_t lv = at.level - step, k = at.index << step;
    const std::size_t size = g.level[lv + 1] - g.level[lv];
    // The boxes two steps down, which the boxes pushed here open in turn:
    // each level lies apart in memory, and read cold they stall the
    // descent. A hint only, asked for a few boxes ahead of their use.
    if (at.level >= 2 * step) {
      const std::uint32_t down = at.level - 2 * step;
      const std::size_t below = g.level[down] + (std::size_t{at.index} << (2 * step));
      const Box* end =
          g.boxes.data() + std::min(below + (std::size_t{1} << (2 * step)), g.level[down + 1]);
      const char* last = reinterpret_cast<const char*>(end) - 1;
      for (auto p = reinterpret_cast<const char*>(g.boxes.data() + below); p < last; p += 64)
        __builtin_prefetch(p);
      __builtin_prefetch(last);
    }
    for (std::uint32_t m = (1u << step); m-- > 0;) {
      stack[held] = {lv, k + m};
      held += k + m < size && meets(lv, k + m);
    }
  }
}

// The pieces near an earlier rung, gathered with room to spare. The rungs
// that follow lie close to it: as long as a rung's reach plus its ends'
// distance from the earlier rung stays within the room gathered, its pieces
// are all among these, and are sorted out from this short list instead of
// from the grid's cells.
struct NearbyPieces {
  bool valid = false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, r = 0.0;
  std::vector<int> c1, c2;
  // Where `sorted`: c1 and c2 in the order of their boxes' centres along
  // (ux, uy), those places in keys1 and keys2, and each list's largest half
  // diagonal, so that a rung reads only the stretch of a list near it.
  bool sorted = false;
  double ux = 1.0, uy = 0.0;
  std::vector<double> keys1, keys2;
  double half1 = 0.0, half2 = 0.0;
  std::vector<std::pair<double, int>> order;
  // Where the stretch of c1 and c2 a rung read began and ended: the next
  // rung's lies a place or two from there.
  struct Stretch {
    std::size_t first = 0, last = 0;
  };
  Stretch stretch1, stretch2;
};

// Sorts the pieces c by their boxes' centres along (ux, uy), their places
// into keys, the largest half diagonal into half; false when a place is not
// a number.
bool SortAlong(const Boxes& g, double ux, double uy, std::vector<int>& c, std::vector<double>& keys,
               double& half, std::vector<std::pair<double, int>>& order) {
  order.clear();
  half = 0.0;
  for (int i : c) {
    const Boxes::Centre& m = g.centres[static_cast<std::size_t>(i)];
    const double key = ux * m.mx + uy * m.my;
    if (!std::isfinite(key) || !std::isfinite(m.half)) return false;
    half = std::max(half, m.half);
    order.push_back({key, i});
  }
  // The pieces come in chain order, mostly in order along the line too:
  // an insertion sort moves each only past the few it belongs before. A
  // chain that runs the other way, or back and forth, is sorted as a whole.
  std::size_t moves = 0;
  const std::size_t most = 8 * order.size();
  for (std::size_t k = 1; k < order.size() && moves <= most; ++k) {
    const std::pair<double, int> v = order[k];
    std::size_t m = k;
    for (; m > 0 && v < order[m - 1]; --m) order[m] = order[m - 1];
    order[m] = v;
    moves += k - m;
  }
  if (moves > most) std::sort(order.begin(), order.end());
  keys.clear();
  for (std::size_t k = 0; k < order.size(); ++k) {
    keys.push_back(order[k].first);
    c[k] = order[k].second;
  }
  return true;
}

// Gathers `near` anew around the rung (x1, y1, x2, y2) with room r.
void Regather(Boxes& g, NearbyPieces& near, double x1, double y1, double x2, double y2, double r) {
  Gather(g, x1, y1, x2, y2, r, near.c1, near.c2);
  const double len = std::sqrt(Sq(x2 - x1) + Sq(y2 - y1));
  near.ux = len > 0 && std::isfinite(len) ? (x2 - x1) / len : 1.0;
  near.uy = len > 0 && std::isfinite(len) ? (y2 - y1) / len : 0.0;
  near.sorted = SortAlong(g, near.ux, near.uy, near.c1, near.keys1, near.half1, near.order) &&
                SortAlong(g, near.ux, near.uy, near.c2, near.keys2, near.half2, near.order);
  near.valid = true;
  near.x1 = x1;
  near.y1 = y1;
  near.x2 = x2;
  near.y2 = y2;
  near.r = r;
}

double SegmentPointDistance(double x1, double y1, double x2, double y2, double x, double y) {
  const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Dist(x, y, x1 + t * dx, y1 + t * dy);
}

// The pieces Gather gives for (x1, y1, x2, y2, r), through `near`, which is
// gathered anew with `room` to spare when the rung leaves what it holds.
void GatherNearby(Boxes& g, NearbyPieces& near, double x1, double y1, double x2, double y2,
                  double r, double room, std::vector<int>& c1, std::vector<int>& c2) {
  const double off = std::max(SegmentPointDistance(near.x1, near.y1, near.x2, near.y2, x1, y1),
                              SegmentPointDistance(near.x1, near.y1, near.x2, near.y2, x2, y2));
  if (!(near.valid && (r + off) * (1 + 1e-9) <= near.r)) {
    const double wide = r + room;
    near.valid = std::isfinite(wide) && std::isfinite(x1) && std::isfinite(y1) &&
                 std::isfinite(x2) && std::isfinite(y2);
    if (!near.valid) {
      Gather(g, x1, y1, x2, y2, r, c1, c2);
      return;
    }
    Regather(g, near, x1, y1, x2, y2, wide);
  }
  const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  c1.clear();
  c2.clear();
  for (int i : near.c1)
    if (MayReach(g, i, x1, y1, dx, dy, len2, r)) c1.push_back(i);
  for (int i : near.c2)
    if (MayReach(g, i, x1, y1, dx, dy, len2, r)) c2.push_back(i);
}

// One candidate piece of a rung, laid out for the many distance queries
// along it: a line's start and direction ready, an arc by its index.
struct Candidate {
  double minx, miny, maxx, maxy;
  double x1, y1, dx, dy, len2;
  int arc;    // index of an arc piece, or -1 for a line
  int piece;  // index of the piece
};

void Prepare(const Boxes& g, const std::vector<int>& from, std::vector<Candidate>& out) {
  out.clear();
  for (int i : from) {
    const ChainPiece& c = g.Piece(i);
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    out.push_back(
        {c.minx, c.miny, c.maxx, c.maxy, c.x1, c.y1, dx, dy, dx * dx + dy * dy, c.arc ? i : -1, i});
  }
}

// Squared distance from (x, y) to a candidate; an arc that cannot come
// nearer than `best` by the ring between its two radii gives `best`.
double CandidateSq(const Boxes& g, const Candidate& c, double x, double y, double best) {
  if (c.arc >= 0) {
    const ChainPiece& a = g.Piece(c.arc);
    const double r = Dist(x, y, a.cx, a.cy);
    const double ring = std::max({r - std::max(a.a, a.b), std::min(a.a, a.b) - r, 0.0});
    if (!(Sq(ring) < best)) return best;
    // The ellipse's own radius sqrt((u/a)^2 + (v/b)^2) changes by at most
    // 1 / min(a, b) per unit of distance, so the ellipse lies at least
    // |radius - 1| min(a, b) away.
    const double dx = x - a.cx, dy = y - a.cy;
    const double u = dx * a.cosK + dy * a.sinK, v = -dx * a.sinK + dy * a.cosK;
    const double rho = std::sqrt(Sq(u / a.a) + Sq(v / a.b));
    const double level = std::fabs(rho - 1) * std::min(a.a, a.b);
    if (!(Sq(level) * (1 - 1e-12) < best)) return best;
    return Sq(PieceDistance(a, x, y));
  }
  double t = c.len2 > 0 ? ((x - c.x1) * c.dx + (y - c.y1) * c.dy) / c.len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  if (!std::isfinite(t)) t = 0.0;
  return Sq(x - (c.x1 + t * c.dx)) + Sq(y - (c.y1 + t * c.dy));
}

// Distance from (x, y) to the nearest candidate, or `cap` when none is
// nearer than that. The candidate nearest at the last query along the same
// rung (`hint`) goes first: the queries move little, so it is usually
// nearest again, and the boxes of most others then lie too far to matter.
double Nearest(const Boxes& g, const std::vector<Candidate>& cands, double x, double y, double cap,
               int& hint) {
  double best = Sq(cap);
  int at = -1;
  if (hint >= 0 && hint < static_cast<int>(cands.size())) {
    const double d = CandidateSq(g, cands[static_cast<std::size_t>(hint)], x, y, best);
    if (d < best) {
      best = d;
      at = hint;
    }
  }
  for (std::size_t k = 0; k < cands.size(); ++k) {
    const Candidate& c = cands[k];
    // A box farther than the best so far holds nothing nearer.
    const double gx = std::max({c.minx - x, x - c.maxx, 0.0});
    const double gy = std::max({c.miny - y, y - c.maxy, 0.0});
    if (!(gx * gx + gy * gy < best) || static_cast<int>(k) == hint) continue;
    const double d = CandidateSq(g, c, x, y, best);
    if (d < best) {
      best = d;
      at = static_cast<int>(k);
    }
  }
  if (at >= 0) hint = at;
  return std::sqrt(best);
}

// How many pieces past the last one a rung's end lay on are tried for the
// next end.
constexpr int kEndPieces = 4;

// The least distance from (x, y) to the pieces `at` onwards, up to
// kEndPieces of them below `end`, stopping at one within `near`, which then
// becomes `at`.
double NearPieceAhead(const Boxes& g, int& at, int end, double x, double y, double near) {
  double best = kInf;
  for (int k = at; k < end && k < at + kEndPieces; ++k) {
    const double d = DistanceTo(g.Piece(k), x, y);
    best = std::min(best, d);
    if (d <= near) {
      at = k;
      break;
    }
  }
  return best;
}

bool SignChange(double fa, double fb) { return (fa <= 0 && fb >= 0) || (fa >= 0 && fb <= 0); }

// The root of f between a and b (f(a), f(b) of opposite signs or zero), to
// `precision`, by Brent's method: inverse quadratic interpolation and
// secant steps where they make progress, halving where they do not, and a
// last step of the tolerance that closes the bracket.
template <class F>
double Root(F f, double a, double b, double fa, double fb, double precision = kRungPrecision) {
  if (fa == 0) return a;
  if (fb == 0) return b;
  double c = b, fc = fb, d = b - a, e = d;
  for (int i = 0; i < 200; ++i) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol = 2 * std::numeric_limits<double>::epsilon() * std::fabs(b) + precision / 2;
    const double xm = (c - b) / 2;
    if (std::fabs(xm) <= tol || fb == 0) return b;
    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      if (2 * p < std::min(3 * xm * q - std::fabs(tol * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol ? d : (xm > 0 ? tol : -tol);
    fb = f(b);
    if (!std::isfinite(fb)) break;
  }
  return b;
}

// Halvings a rung may spend looking for changes of sign that lie in pairs
// inside one part of its scan.
constexpr int kPairHalvings = 160;

// The change of sign in [a, b] nearest `a` (fromA) or nearest `b`, where
// f(a) and f(b) may share their sign: two changes can lie between them.
// Along the rung d1 and d2 each move by at most the rung's length per unit
// of t, so their difference by at most `slope`; a part whose ends lie
// farther from zero than that allows over its width (beyond `noise`, what
// rounding can add) holds no zero and is passed. Others are halved, the half
// nearer the wanted end first, down to the vertex's precision; a value
// within `noise` of zero is as equal as the distances can be told apart and
// is taken. `budget` bounds the halvings, since a difference that hugs zero
// along a stretch would keep every half open. -1 without one.
template <class F>
double PairedRoot(F f, double a, double b, double fa, double fb, bool fromA, double slope,
                  double noise, int& budget) {
  if (SignChange(fa, fb)) return Root(f, a, b, fa, fb);
  if (std::fabs(fa) + std::fabs(fb) > slope * (b - a) + 2 * noise) return -1.0;
  if (b - a <= kRungPrecision || budget <= 0) return -1.0;
  --budget;
  const double m = a + (b - a) / 2, fm = f(m);
  if (std::fabs(fm) <= noise) return m;
  const double first = fromA ? PairedRoot(f, a, m, fa, fm, true, slope, noise, budget)
                             : PairedRoot(f, m, b, fm, fb, false, slope, noise, budget);
  if (first >= 0) return first;
  return fromA ? PairedRoot(f, m, b, fm, fb, true, slope, noise, budget)
               : PairedRoot(f, a, m, fa, fm, false, slope, noise, budget);
}

// --- a root settled on the pieces near the midpoint
//
// Along the span of the rung within r of its midpoint, the distance to a
// curve is the least over its pieces, and a piece's over its parts: a line's
// ends and its inside (where the foot falls within it), a circular arc's
// ends and its circle (where the ray from the centre crosses the arc); the
// corner of two lines in a row matters only where it is nearer than both
// insides. Where
// one part takes over from another their distances agree, so when every
// part of curve 1 that may be nearest somewhere on the span grows along the
// rung, and every such part of curve 2 shrinks, d1 - d2 rises strictly
// there: a change of sign within the span is the only one within r of the
// midpoint, hence the nearest, and it is found on those few pieces alone.

// The span: from (sx, sy) to (ex, ey) along the unit (ux, uy); `slack`
// absorbs rounding.
struct Span {
  double sx, sy, ex, ey, ux, uy, slack;
};

// Whether the distance to the point (px, py) moves in the sense `sign`
// (1 grows, -1 shrinks) all along the span: the point's foot on the rung's
// line lies before the span's start, or beyond its end.
bool PointMoves(const Span& j, double px, double py, double sign) {
  if (sign > 0) return j.ux * (j.sx - px) + j.uy * (j.sy - py) > j.slack;
  return j.ux * (j.ex - px) + j.uy * (j.ey - py) < -j.slack;
}

// Whether the distance to the corner (vx, vy), where a line along (ax, ay)
// of length la ends and the next one along (bx, by) of length lb begins,
// both of some length, moves in
// the sense `sign` wherever the corner may be nearer than both lines'
// insides: where the feet fall beyond the first line's end and before the
// second one's start, a wedge at the corner (widened by the slack). Elsewhere
// on the span an inside is at least as near.
bool CornerMoves(const Span& j, double vx, double vy, double ax, double ay, double la, double bx,
                 double by, double lb, double sign) {
  const double wx = j.sx - vx, wy = j.sy - vy;
  double lo = 0.0, hi = (j.ex - j.sx) * j.ux + (j.ey - j.sy) * j.uy;
  // The span's stretch where c0 + c1 s >= -slack, s measured from its start.
  auto keep = [&](double c0, double c1) {
    if (c1 > 0) {
      lo = std::max(lo, (-j.slack - c0) / c1);
    } else if (c1 < 0) {
      hi = std::min(hi, (-j.slack - c0) / c1);
    } else if (!(c0 >= -j.slack)) {
      hi = -kInf;
    }
  };
  keep((wx * ax + wy * ay) / la, (j.ux * ax + j.uy * ay) / la);
  keep(-(wx * bx + wy * by) / lb, -(j.ux * bx + j.uy * by) / lb);
  if (lo > hi) return true;
  // |x - v| grows along the span where x - v points along it.
  const double w = wx * j.ux + wy * j.uy;
  return sign > 0 ? w + lo > j.slack : w + hi < -j.slack;
}

// The last corner PieceMoves judged, which the next piece in the chain
// shares: the piece after it, or -1, and what was found.
struct CornerSeen {
  std::int64_t after = -1;
  bool moves = false, near = false;
};

// Whether every part of piece k that may come within `upper` of the span
// moves in the sense `sign` along it; `any` tells whether one may. False
// also for an elliptic arc that may come that near.
bool PieceMoves(const Boxes& g, std::size_t k, const Span& j, double upper, double sign,
                CornerSeen& seen, bool& any) {
  const ChainPiece& p = g.Piece(k);
  any = false;
  auto point = [&](double px, double py) {
    if (SegmentPointDistance(j.sx, j.sy, j.ex, j.ey, px, py) > upper) return true;
    any = true;
    return PointMoves(j, px, py, sign);
  };
  // A line's end that is the corner with a line next to it in the chain
  // counts only in the wedge where neither line's inside is nearer.
  auto corner = [&](std::size_t before, double vx, double vy) {
    const std::int64_t after = static_cast<std::int64_t>(before) + 1;
    if (seen.after != after) {
      const ChainPiece& a = g.Piece(before);
      const ChainPiece& b = g.Piece(before + 1);
      seen.after = after;
      seen.near = !(SegmentPointDistance(j.sx, j.sy, j.ex, j.ey, vx, vy) > upper);
      seen.moves = !seen.near || CornerMoves(j, vx, vy, a.x2 - a.x1, a.y2 - a.y1, LineLength(a),
                                             b.x2 - b.x1, b.y2 - b.y1, LineLength(b), sign);
    }
    any = any || seen.near;
    return seen.moves;
  };
  if (!p.arc) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) return point(p.x1, p.y1);
    // The foot's place along the line at the span's ends, and the side.
    const double ts = ((j.sx - p.x1) * dx + (j.sy - p.y1) * dy) / len2;
    const double te = ((j.ex - p.x1) * dx + (j.ey - p.y1) * dy) / len2;
    const double len = std::sqrt(len2);
    const double cs = (dx * (j.sy - p.y1) - dy * (j.sx - p.x1)) / len;
    const double ce = (dx * (j.ey - p.y1) - dy * (j.ex - p.x1)) / len;
    constexpr double e = 1e-9;
    if (std::min(ts, te) <= 1 + e && std::max(ts, te) >= -e) {
      const bool crosses = !(cs > 0 && ce > 0) && !(cs < 0 && ce < 0);
      const double least = crosses ? 0.0 : std::min(std::fabs(cs), std::fabs(ce));
      if (!(least > upper)) {
        any = true;
        if (crosses) return false;
        const double side = cs > 0 ? 1.0 : -1.0;
        if (!(sign * side * (dx * j.uy - dy * j.ux) / len > 1e-9)) return false;
      }
    }
    if (std::min(ts, te) <= e &&
        !(g.corners[k] & Boxes::kCornerAtStart ? corner(k - 1, p.x1, p.y1) : point(p.x1, p.y1)))
      return false;
    if (std::max(ts, te) >= 1 - e &&
        !(g.corners[k] & Boxes::kCornerAtEnd ? corner(k, p.x2, p.y2) : point(p.x2, p.y2)))
      return false;
    return std::isfinite(ts) && std::isfinite(te);
  }
  const double near = SegmentPointDistance(j.sx, j.sy, j.ex, j.ey, p.cx, p.cy);
  const double far = std::max(Dist(j.sx, j.sy, p.cx, p.cy), Dist(j.ex, j.ey, p.cx, p.cy));
  if (p.a != p.b) {
    const double ring = std::max({near - std::max(p.a, p.b), std::min(p.a, p.b) - far, 0.0});
    if (ring > upper) return true;
    any = true;
    return false;
  }
  const double ax = p.cosK * p.sx * p.a, bx = -p.sinK * p.sy * p.b;
  const double ay = p.sinK * p.sx * p.a, by = p.cosK * p.sy * p.b;
  for (double t : {p.t0, p.t0 + p.sweep}) {
    double si = 0.0, co = 0.0;
    CrSinCos(t, si, co);
    if (!point(p.cx + ax * co + bx * si, p.cy + ay * co + by * si)) return false;
  }
  // The circle: its distance is |distance to the centre - radius|, which
  // must keep its side and move the right way.
  const double ring = p.a < near ? near - p.a : (p.a > far ? p.a - far : 0.0);
  if (!(ring > upper)) {
    any = true;
    if (!(p.a < near) && !(p.a > far)) return false;
    const double side = p.a < near ? 1.0 : -1.0;
    if (!PointMoves(j, p.cx, p.cy, sign * side)) return false;
  }
  return std::isfinite(near) && std::isfinite(far);
}

// The place in the ascending keys where `before` (true for the keys at the
// start, false for the rest) turns false, as std::partition_point gives it,
// walked to from `at`, the place found for the last rung, which becomes
// this one. The rungs move a place or two along the list, so the walk takes
// a step or two where halvings, each waiting on the read before, take
// several. A walk never takes more steps than the list holds.
template <class Before>
std::size_t WalkTo(const std::vector<double>& keys, std::size_t& at, Before before) {
  std::size_t i = std::min(at, keys.size());
  while (i > 0 && !before(keys[i - 1])) --i;
  while (i < keys.size() && before(keys[i])) ++i;
  at = i;
  return i;
}

// The pieces among `from` that may be nearest somewhere on the span, those
// whose box may lie within `upper` + r of the midpoint (x, y) and some part
// within `upper` of the span, into `near`; false when a part of one of them
// may not move in the sense `sign` along it.
// Where `keys` is given, `from` is sorted by those places of the
// centres along (ux, uy), the largest half diagonal `half`: only the stretch
// whose places lie within that reach of the midpoint's is read, found from
// the last rung's `stretch`.
bool MonotoneNear(const Boxes& g, const std::vector<int>& from, const std::vector<double>* keys,
                  NearbyPieces::Stretch& stretch, double half, double ux, double uy, double x,
                  double y, double r, const Span& j, double upper, double sign,
                  std::vector<int>& near) {
  near.clear();
  const double box = upper + r;
  const double lox = std::min(j.sx, j.ex) - upper, hix = std::max(j.sx, j.ex) + upper;
  const double loy = std::min(j.sy, j.ey) - upper, hiy = std::max(j.sy, j.ey) + upper;
  CornerSeen seen;
  auto begin = from.begin(), end = from.end();
  if (keys) {
    const double at = ux * x + uy * y;
    const double w = (box + half) * (1 + 1e-9) + 1e-9 * (std::fabs(x) + std::fabs(y));
    const double lo = at - w, hi = at + w;
    begin += WalkTo(*keys, stretch.first, [lo](double k) { return k < lo; });
    end -= keys->size() - WalkTo(*keys, stretch.last, [hi](double k) { return !(hi < k); });
  }
  for (auto it = begin; it < end; ++it) {
    const int i = *it;
    // The box's centre and half diagonal first: they lie close together.
    const Boxes::Centre& c = g.centres[static_cast<std::size_t>(i)];
    if (Sq(c.mx - x) + Sq(c.my - y) > Sq(box + c.half)) continue;
    // A box farther than `upper` from the span's box holds no part nearer.
    const Box& p = g.boxes[static_cast<std::size_t>(i)];
    if (p.maxx < lox || p.minx > hix || p.maxy < loy || p.miny > hiy) continue;
    bool any = false;
    if (!PieceMoves(g, static_cast<std::size_t>(i), j, upper, sign, seen, any)) return false;
    if (any) near.push_back(i);
  }
  return true;
}

// The pieces moved by (-ox, -oy), written into `out` from place `at` on,
// which grows as needed and never shrinks: a line is read by its kind and
// ends alone, so the rest of a slot a line takes over is left as it was
// rather than cleared rung after rung. Near the rung's start the
// differences are exact, so that distances along the rung keep their
// digits however far the drawing lies from the origin.
void Moved(const Boxes& g, const std::vector<int>& pieces, double ox, double oy,
           std::vector<ChainPiece>& out, std::size_t at) {
  if (out.size() < at + pieces.size()) out.resize(at + pieces.size());
  ChainPiece* c = out.data() + at;
  for (int i : pieces) {
    const ChainPiece& p = g.Piece(i);
    if (p.arc) {
      *c = p;
      c->cx -= ox;
      c->cy -= oy;
    }
    c->arc = p.arc;
    c->x1 = p.x1 - ox;
    c->x2 = p.x2 - ox;
    c->y1 = p.y1 - oy;
    c->y2 = p.y2 - oy;
    ++c;
  }
}

double LeastOf(const ChainPiece* from, const ChainPiece* to, double x, double y) {
  double best = kInf;
  for (const ChainPiece* c = from; c != to; ++c) best = std::min(best, DistanceTo(*c, x, y));
  return best;
}

// Where the distances from (t dx, t dy) to the insides of lines a and b
// agree, for t from lo to hi, into t: where the distance to a grows along
// the rung and that to b shrinks, each a signed distance to the line that
// keeps its sign, the root of their difference, which is linear in t. False
// unless that root lies in the range and both feet on the lines' insides.
bool LineLineRoot(const ChainPiece& a, const ChainPiece& b, double dx, double dy, double lo,
                  double hi, double& t) {
  if (a.arc || b.arc) return false;
  // The signed distance to the line of p as k t + c; false for a point.
  auto side = [dx, dy](const ChainPiece& p, double& k, double& c) {
    const double ex = p.x2 - p.x1, ey = p.y2 - p.y1;
    const double len = std::sqrt(ex * ex + ey * ey);
    if (!(len > 0) || !std::isfinite(len)) return false;
    k = (ex * dy - ey * dx) / len;
    c = (ey * p.x1 - ex * p.y1) / len;
    return true;
  };
  double ka = 0.0, ca = 0.0, kb = 0.0, cb = 0.0;
  if (!side(a, ka, ca) || !side(b, kb, cb)) return false;
  const double sa = ka * 0.5 + ca > 0 ? 1.0 : -1.0;
  const double sb = kb * 0.5 + cb > 0 ? 1.0 : -1.0;
  const double rise = sa * ka - sb * kb;
  if (!(sa * ka > 0 && sb * kb < 0 && rise > 0)) return false;
  const double root = (sb * cb - sa * ca) / rise;
  if (!(root >= lo && root <= hi)) return false;
  // The feet of the root on both lines fall within them.
  const double px = root * dx, py = root * dy;
  for (const ChainPiece* p : {&a, &b}) {
    const double ex = p->x2 - p->x1, ey = p->y2 - p->y1;
    const double u = (px - p->x1) * ex + (py - p->y1) * ey;
    if (!(u >= 0 && u <= ex * ex + ey * ey)) return false;
  }
  t = root;
  return true;
}

// The part of a curve's lines nearest a point of the rung t (dx, dy) (the
// lines moved to the rung's start): an inside, where the distance is the
// signed distance k t + c taken with the sign it has there, or an end (qx,
// qy). For an inside, m is the rung's component along the line, so that
// k^2 + m^2 = |(dx, dy)|^2 holds by construction rather than by rounding.
struct LinePart {
  bool inside = false;
  double k = 0.0, c = 0.0, m = 0.0, qx = 0.0, qy = 0.0;
};

// The part of the lines [from, to) nearest the point (t dx, t dy), and its
// distance; false when a line is an arc or not finite.
bool NearestPart(const ChainPiece* from, const ChainPiece* to, double dx, double dy, double t,
                 LinePart& part, double& dist) {
  const double px = t * dx, py = t * dy;
  dist = kInf;
  for (const ChainPiece* p = from; p != to; ++p) {
    if (p->arc) return false;
    const double ex = p->x2 - p->x1, ey = p->y2 - p->y1, len2 = ex * ex + ey * ey;
    const double u = (px - p->x1) * ex + (py - p->y1) * ey;
    if (len2 > 0 && u > 0 && u < len2) {
      const double len = std::sqrt(len2);
      const double k = (ex * dy - ey * dx) / len, c = (ey * p->x1 - ex * p->y1) / len;
      const double s = k * t + c;
      if (std::fabs(s) < dist) {
        const double sign = s < 0 ? -1.0 : 1.0;
        dist = std::fabs(s);
        part = {true, sign * k, sign * c, (ex * dx + ey * dy) / len, 0.0, 0.0};
      }
    } else {
      const double qx = u > 0 && len2 > 0 ? p->x2 : p->x1, qy = u > 0 && len2 > 0 ? p->y2 : p->y1;
      const double d = std::sqrt(Sq(px - qx) + Sq(py - qy));
      if (d < dist) {
        dist = d;
        part = {false, 0.0, 0.0, 0.0, qx, qy};
      }
    }
  }
  return std::isfinite(dist);
}

// Where the distances to parts a and b agree along the rung (dx, dy), within
// [lo, hi], the one nearest t0 when two do, into t. An inside against an
// inside: two linear functions; an inside against an end: k t + c =
// sqrt(|t d - q|^2), whose square is a quadratic with leading coefficient
// k^2 - |d|^2 = -m^2; an end against an end: the squares' t^2 terms cancel,
// leaving a linear equation.
bool PartsRoot(const LinePart& a, const LinePart& b, double dx, double dy, double lo, double hi,
               double t0, double& t) {
  double best = kInf;
  auto take = [&](double r, bool ok) {
    if (ok && r >= lo && r <= hi && std::fabs(r - t0) < std::fabs(best - t0)) best = r;
  };
  if (a.inside && b.inside) {
    take((b.c - a.c) / (a.k - b.k), a.k != b.k);
  } else if (!a.inside && !b.inside) {
    const double num = (a.qx - b.qx) * (a.qx + b.qx) + (a.qy - b.qy) * (a.qy + b.qy);
    const double den = 2 * ((a.qx - b.qx) * dx + (a.qy - b.qy) * dy);
    take(num / den, den != 0);
  } else {
    const LinePart& in = a.inside ? a : b;
    const LinePart& at = a.inside ? b : a;
    const double q = std::sqrt(at.qx * at.qx + at.qy * at.qy);
    const double qa = -in.m * in.m;
    const double qb = 2 * (in.k * in.c + at.qx * dx + at.qy * dy);
    const double qc = (in.c - q) * (in.c + q);
    // Only where the inside's distance is not negative is the square's root
    // one of the distances'.
    auto keep = [&](double r) { take(r, in.k * r + in.c >= 0); };
    if (qa == 0) {
      if (qb != 0) keep(-qc / qb);
    } else {
      const double disc = qb * qb - 4 * qa * qc;
      if (disc >= 0) {
        // The root without cancellation first, the other from the product.
        const double h = -0.5 * (qb + (qb < 0 ? -1.0 : 1.0) * std::sqrt(disc));
        keep(h / qa);
        if (h != 0) keep(qc / h);
      }
    }
  }
  if (!std::isfinite(best)) return false;
  t = best;
  return true;
}

// The root of the rising d1 - d2 along the span [lo, hi] of the rung, on the
// lines m1 to m2 (curve 1) and m2 to m3 (curve 2) moved to its start, in
// closed form: the parts nearest at t0 give an equation solved exactly, and
// the parts nearest at its root the next, until the full distances change
// sign within the precision around it. False after a few rounds, or where a
// piece is an arc, for the solve.
template <class F>
bool PartsRootNear(const ChainPiece* m1, const ChainPiece* m2, const ChainPiece* m3, F f, double dx,
                   double dy, double lo, double hi, double t0, double& root) {
  constexpr double h = kFinePrecision / 2;
  double t = std::min(std::max(t0, lo), hi);
  for (int round = 0; round < 3; ++round) {
    LinePart a, b;
    double da = 0.0, db = 0.0;
    if (!NearestPart(m1, m2, dx, dy, t, a, da) || !NearestPart(m2, m3, dx, dy, t, b, db))
      return false;
    double next = 0.0;
    if (!PartsRoot(a, b, dx, dy, lo, hi, t, next)) return false;
    // d1 - d2 rises strictly on the span, so a change of sign around the
    // candidate holds the only root there.
    if (f(std::max(next - h, lo)) <= 0 && f(std::min(next + h, hi)) >= 0) {
      root = next;
      return true;
    }
    t = next;
  }
  return false;
}

// The point of the rung from (x1, y1) along (dx, dy) (length len) where d1 -
// d2 changes sign nearest its midpoint, settled on the pieces near the
// midpoint; d1 and d2 are the distances there to p1 and p2, pieces of
// each curve near it (bounds of the curves' distances); near's lists hold
// every piece within `held` of the midpoint. False when that cannot be settled
// there.
bool RootNearMid(const Boxes& g, NearbyPieces& near, double held, int p1, int p2, double d1,
                 double d2, double x1, double y1, double dx, double dy, double len,
                 std::vector<int>& n1, std::vector<int>& n2, std::vector<ChainPiece>& moved,
                 double& root) {
  const ChainPiece& a = g.Piece(p1);
  const ChainPiece& b = g.Piece(p2);
  auto model = [&](double t) {
    const double x = x1 + t * dx, y = y1 + t * dy;
    return DistanceTo(a, x, y) - DistanceTo(b, x, y);
  };
  // d1 and d2 bound the distances from above, so even where they agree the
  // root is only estimated there, and the span's test decides.
  const double f0 = d1 - d2;
  double guess = 0.5;
  if (f0 != 0) {
    // The root lies at least |f0| / 2 from the midpoint; a secant step on
    // the nearest pieces from there estimates it.
    const double t1 = 0.5 - f0 / (2 * len);
    // At the midpoint the model gives f0 itself.
    const double m0 = f0, m1 = model(t1);
    if (!(m1 != m0)) return false;
    guess = t1 - m1 * (t1 - 0.5) / (m1 - m0);
  }
  const double ux = dx / len, uy = dy / len;
  const double x = x1 + 0.5 * dx, y = y1 + 0.5 * dy;
  double reach = std::fabs(guess - 0.5) * 1.02 + 1e-9;
  for (int attempt = 0; attempt < 2; ++attempt, reach *= 2) {
    if (!(reach <= 0.5)) return false;
    const double r = reach * len;
    const Span j{x - r * ux,
                 y - r * uy,
                 x + r * ux,
                 y + r * uy,
                 ux,
                 uy,
                 1e-12 * (std::fabs(x) + std::fabs(y) + len)};
    // The nearest distance anywhere on the span is at most d1 (d2), a
    // bound at the midpoint, plus the span's half length. A line's distance
    // at the span's ends would be a little tighter, but only ever by a
    // small share of that half length, which is tiny beside d1 and d2.
    const double upper1 = (d1 + r) * (1 + 1e-9), upper2 = (d2 + r) * (1 + 1e-9);
    if (!(std::max(upper1, upper2) + r < held) ||
        !MonotoneNear(g, near.c1, near.sorted ? &near.keys1 : nullptr, near.stretch1, near.half1,
                      near.ux, near.uy, x, y, r, j, upper1, 1.0, n1) ||
        !MonotoneNear(g, near.c2, near.sorted ? &near.keys2 : nullptr, near.stretch2, near.half2,
                      near.ux, near.uy, x, y, r, j, upper2, -1.0, n2) ||
        n1.empty() || n2.empty())
      return false;
    Moved(g, n1, x1, y1, moved, 0);
    Moved(g, n2, x1, y1, moved, n1.size());
    const ChainPiece* m1 = moved.data();
    const ChainPiece* m2 = m1 + n1.size();
    const ChainPiece* m3 = m2 + n2.size();
    // One line on each side: the root in closed form.
    if (m2 - m1 == 1 && m3 - m2 == 1 &&
        LineLineRoot(*m1, *m2, dx, dy, 0.5 - reach, 0.5 + reach, root))
      return true;
    auto f = [&](double t) {
      const double px = t * dx, py = t * dy;
      return LeastOf(m1, m2, px, py) - LeastOf(m2, m3, px, py);
    };
    // Lines only (a corner on a side, mostly): the root in closed form on
    // the stretch where the same parts are nearest.
    if (PartsRootNear(m1, m2, m3, f, dx, dy, 0.5 - reach, 0.5 + reach, guess, root)) return true;
    // d1 - d2 rises strictly along the span, so any change of sign within it
    // brackets its only root there; the pieces are few, so the root is taken
    // closer than the rungs need. First close around the estimate.
    const double lo = std::max(guess - kGuessRoom, 0.5 - reach);
    const double hi = std::min(guess + kGuessRoom, 0.5 + reach);
    const double flo = f(lo), fhi = f(hi);
    if (SignChange(flo, fhi)) {
      root = Root(f, lo, hi, flo, fhi, kFinePrecision);
      return true;
    }
    // Otherwise on the side of the midpoint where d1 - d2 leaves its sign.
    const double fm = f(0.5);
    if (fm == 0) {
      root = 0.5;
      return true;
    }
    const double end = fm < 0 ? 0.5 + reach : 0.5 - reach;
    const double fe = f(end);
    if (!SignChange(fm, fe)) continue;
    root = fm < 0 ? Root(f, 0.5, end, fm, fe, kFinePrecision)
                  : Root(f, end, 0.5, fe, fm, kFinePrecision);
    return true;
  }
  return false;
}

// Distance from (x, y) to the nearest of `from` and piece `hint` (when not
// -1), which becomes that piece.
double NearestOf(const Boxes& g, const std::vector<int>& from, double x, double y, int& hint) {
  double best = hint >= 0 ? DistanceTo(g.Piece(hint), x, y) : kInf;
  for (int i : from) {
    const ChainPiece& p = g.Piece(i);
    const double gx = std::max({p.minx - x, x - p.maxx, 0.0});
    const double gy = std::max({p.miny - y, y - p.maxy, 0.0});
    if (!(gx * gx + gy * gy < best * best) || i == hint) continue;
    if (p.arc) {
      const double r = Dist(x, y, p.cx, p.cy);
      const double ring = std::max({r - std::max(p.a, p.b), std::min(p.a, p.b) - r, 0.0});
      if (!(ring < best)) continue;
    }
    const double d = DistanceTo(p, x, y);
    if (d < best) {
      best = d;
      hint = i;
    }
  }
  return best;
}

// Distance from (x, y) to a piece of pieces lo to hi (one curve) near it:
// from `hint` along the chain either way while the pieces come nearer, the
// midpoints moving along the chains as they do; without a hint, the nearest
// of `from`. Any piece serves as a bound; the nearest gives the tightest.
double NearAlong(const Boxes& g, const std::vector<int>& from, int lo, int hi, double x, double y,
                 int& hint) {
  if (hint < lo || hint >= hi) {
    hint = -1;
    return NearestOf(g, from, x, y, hint);
  }
  double best = DistanceTo(g.Piece(hint), x, y);
  const int start = hint;
  for (int step : {1, -1}) {
    for (int k = start + step; k >= lo && k < hi; k += step) {
      const double d = DistanceTo(g.Piece(k), x, y);
      if (!(d < best)) break;
      best = d;
      hint = k;
    }
    if (hint != start) break;
  }
  return best;
}

// How many rungs ahead one gather of the pieces serves at most.
constexpr std::size_t kAhead = 160;
// How far, in rung lengths, the pieces gathered for a rung reach from its
// midpoint at least.
constexpr double kHeld = 1.5;

// The midpoint of rung i, as the rungs take it.
void RungMid(const std::vector<TPntField2>& on1, const std::vector<TPntField2>& on2, std::size_t i,
             double& x, double& y) {
  x = on1[i].x + 0.5 * (on2[i].x - on1[i].x);
  y = on1[i].y + 0.5 * (on2[i].y - on1[i].y);
}

// Gathers near's lists for rung i (length len) and the rungs after it, up to
// kAhead of them and while they are at most twice as long: around the line
// from its midpoint to the last one's, far enough that every midpoint holds
// kHeld of its rung's length. False when the numbers do not allow it.
bool GatherAhead(Boxes& g, NearbyPieces& near, const std::vector<TPntField2>& on1,
                 const std::vector<TPntField2>& on2, std::size_t i, std::size_t n, double len) {
  std::size_t last = i;
  for (std::size_t m = i + 1; m < n && m <= i + kAhead; ++m) {
    const double lm = Dist(on1[m].x, on1[m].y, on2[m].x, on2[m].y);
    if (!(lm > 0 && lm <= 2 * len)) break;
    last = m;
  }
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  RungMid(on1, on2, i, ax, ay);
  RungMid(on1, on2, last, bx, by);
  double wide = 0.0;
  for (std::size_t m = i; m <= last; ++m) {
    double x = 0.0, y = 0.0;
    RungMid(on1, on2, m, x, y);
    const double lm = Dist(on1[m].x, on1[m].y, on2[m].x, on2[m].y);
    wide = std::max(wide, SegmentPointDistance(ax, ay, bx, by, x, y) + kHeld * lm);
  }
  if (!std::isfinite(wide)) return false;
  Regather(g, near, ax, ay, bx, by, wide);
  return true;
}

// Rung i from (x1, y1) to (x2, y2) (length len) settled on the pieces near
// its midpoint, through near's lists, gathered anew for it and the next
// rungs when they do not reach far enough from the midpoint. last1 and last2
// are the pieces nearest the last midpoint, then this one's.
bool FastRung(Boxes& g, NearbyPieces& near, int& last1, int& last2,
              const std::vector<TPntField2>& on1, const std::vector<TPntField2>& on2, std::size_t i,
              std::size_t n, double len, std::vector<int>& n1, std::vector<int>& n2,
              std::vector<ChainPiece>& moved, double& root) {
  const double x1 = on1[i].x, y1 = on1[i].y, x2 = on2[i].x, y2 = on2[i].y;
  const double dx = x2 - x1, dy = y2 - y1;
  const double x = x1 + 0.5 * dx, y = y1 + 0.5 * dy;
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  // Beyond half the rung the lists must reach a little further, for the
  // pieces that may be nearest near the root.
  const double want = len * 0.75;
  auto heldAt = [&] {
    return near.valid ? near.r / (1 + 1e-9) -
                            SegmentPointDistance(near.x1, near.y1, near.x2, near.y2, x, y)
                      : -kInf;
  };
  double held = heldAt();
  if (!(held >= want)) {
    if (!GatherAhead(g, near, on1, on2, i, n, len)) return false;
    held = heldAt();
  }
  const int n1end = static_cast<int>(g.n1), n2end = static_cast<int>(g.count);
  const double d1 = NearAlong(g, near.c1, 0, n1end, x, y, last1);
  const double d2 = NearAlong(g, near.c2, n1end, n2end, x, y, last2);
  if (!(d1 <= held && d2 <= held)) return false;
  return RootNearMid(g, near, held, last1, last2, d1, d2, x1, y1, dx, dy, len, n1, n2, moved, root);
}

}  // namespace

std::vector<TPntField2> EquidistantVertices(const std::vector<ChainPiece>& curve1,
                                            const std::vector<ChainPiece>& curve2,
                                            const std::vector<TPntField2>& on1,
                                            const std::vector<TPntField2>& on2) {
  const std::size_t n = std::min(on1.size(), on2.size());
  std::vector<TPntField2> out(n);
  Boxes g;
  g.curve1 = &curve1;
  g.curve2 = &curve2;
  g.n1 = curve1.size();
  g.count = curve1.size() + curve2.size();
  BuildBoxes(g);

  std::vector<int> c1, c2, n1, n2;
  std::vector<ChainPiece> moved;
  std::vector<Candidate> k1, k2;
  NearbyPieces near;
  // The pieces the last rung's ends lay on.
  int end1 = 0, end2 = static_cast<int>(g.n1);
  // The pieces nearest the last rung's midpoint.
  int last1 = -1, last2 = -1;
  for (std::size_t i = 0; i < n; ++i) {
    const double x1 = on1[i].x, y1 = on1[i].y, x2 = on2[i].x, y2 = on2[i].y;
    out[i] = {Mid(x1, x2), Mid(y1, y2)};
    const double len = Dist(x1, y1, x2, y2);
    if (!(len > 0) || !std::isfinite(len) || curve1.empty() || curve2.empty()) continue;
    double root = 0.0;
    if (FastRung(g, near, last1, last2, on1, on2, i, n, len, n1, n2, moved, root)) {
      out[i] = {x1 + root * (x2 - x1), y1 + root * (y2 - y1)};
      continue;
    }
    // Along the rung the distance to curve 1 is at most that from the
    // rung's end on curve 1 plus the length walked from there, likewise for
    // curve 2, so the nearer curve is never farther than half the rung plus
    // the larger of those two end distances. Distances are capped there:
    // the sign of their difference stays right everywhere, and where they
    // are equal they are exact, so only pieces within that reach count.
    const double slack =
        1e-9 * (len + std::fabs(x1) + std::fabs(y1) + std::fabs(x2) + std::fabs(y2));
    double cap = len / 2 + 2 * slack;
    for (int attempt = 0; attempt < 3; ++attempt) {
      GatherNearby(g, near, x1, y1, x2, y2, cap, kRoom * len, c1, c2);
      Prepare(g, c1, k1);
      Prepare(g, c2, k2);
      // A piece the ends lie on bounds their distances from above and spares
      // the searches; the rungs' ends move along the chains, mostly onto
      // the piece the last one lay on or one of the next few.
      double ends = std::max(NearPieceAhead(g, end1, static_cast<int>(g.n1), x1, y1, slack),
                             NearPieceAhead(g, end2, static_cast<int>(g.count), x2, y2, slack));
      if (!(len / 2 + ends + slack <= cap)) {
        int h1 = -1, h2 = -1;
        ends = std::max(Nearest(g, k1, x1, y1, kInf, h1), Nearest(g, k2, x2, y2, kInf, h2));
        if (h1 >= 0) end1 = k1[static_cast<std::size_t>(h1)].piece;
        if (h2 >= 0) end2 = k2[static_cast<std::size_t>(h2)].piece;
      }
      const double reach = len / 2 + ends + slack;
      if (reach <= cap) break;
      cap = std::isfinite(reach) ? reach : kInf;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    int hint1 = -1, hint2 = -1;
    auto f = [&](double t) {
      const double x = x1 + t * dx, y = y1 + t * dy;
      return Nearest(g, k1, x, y, cap, hint1) - Nearest(g, k2, x, y, cap, hint2);
    };
    // Otherwise outward from the midpoint, the first part where the sign
    // changes.
    constexpr int half = kScanParts / 2;
    const double step = 1.0 / kScanParts;
    // Along the rung f moves by at most twice the rung's length per unit
    // of t; `noise` stands well above what rounding adds to the distances.
    const double slope = 2 * len;
    const double noise =
        1e-14 * (len + std::fabs(x1) + std::fabs(y1) + std::fabs(x2) + std::fabs(y2));
    int budget = kPairHalvings;
    double fl = f(0.5), fr = fl;
    double t = -1.0;
    for (int j = 1; j <= half && t < 0; ++j) {
      const double la = (half - j) * step, lb = (half - j + 1) * step;
      const double ra = (half + j - 1) * step, rb = (half + j) * step;
      const double fla = f(la), frb = f(rb);
      double best = kInf;
      const double left = PairedRoot(f, la, lb, fla, fl, false, slope, noise, budget);
      if (left >= 0) {
        best = std::fabs(left - 0.5);
        t = left;
      }
      const double right = PairedRoot(f, ra, rb, fr, frb, true, slope, noise, budget);
      if (right >= 0 && std::fabs(right - 0.5) < best) t = right;
      fl = fla;
      fr = frb;
    }
    if (t >= 0) out[i] = {x1 + t * dx, y1 + t * dy};
  }
  return out;
}
