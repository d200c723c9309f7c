// The tool's walks along chains of the endpoint table.
#include "tool/ChainWalk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "exchange/JwwGaibu.h"
#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "platform/LargeMemory.h"
#include "tool/ChainTrace.h"

namespace {

// The point turned back into the arc's untilted, unflattened frame, relative
// to the centre.
void ArcFrame(const TJwwEntArc& e, double x, double y, double& u, double& v) {
  RotatePoint(x, y, e.cx, e.cy, -e.ka, u, v);
  v = e.cy + (v - e.cy) / e.he;
  u -= e.cx;
  v -= e.cy;
}

int OtherEnd(const std::vector<TPntField>& pnt, int a) { return pnt[a].t2 == 0 ? a + 1 : a - 1; }

// Length of the element entered at entry a, from (x, y) to its far end.
double MeasureElement(const std::vector<TPntField>& pnt, const TJGdata& jg, int a, double x,
                      double y) {
  const TPntField& q = pnt[OtherEnd(pnt, a)];
  if (pnt[a].t1 == 0) return Distance(x, y, q.x, q.y);
  const TJwwEntArc& e = jg.EntArc[pnt[a].n];
  double u = 0.0, v = 0.0;
  ArcFrame(e, x, y, u, v);
  double from = AngleOfDeg(u, v);
  ArcFrame(e, q.x, q.y, u, v);
  double to = AngleOfDeg(u, v);
  // Entered at its end, the arc is walked clockwise back to its start.
  if (pnt[a].t2 == 1) SwapFloat(from, to);
  return EllipseArcLength(e.cx, e.cy, e.cr, e.he, from, to, e.ka);
}

}  // namespace

ChainWalk::ChainWalk(const TJGdata& jg, std::function<void(Step)> report)
    : jg_(jg), report_(std::move(report)) {
  // Room for every element at once; the entries are appended as they come,
  // and the length is rounded up to whole steps of 500 at the end, where
  // growing by 500 entries at a time would have left it.
  const std::size_t most = MostEndPoints(jg);
  pnt.reserve((most + 499) / 500 * 500);
  // A chain step reads entries all over the table: with a million elements
  // small pages would miss the address translation at nearly every step.
  plat::AdviseLarge(pnt.data(), pnt.capacity() * sizeof(TPntField));
  AppendEndPoints(jg, pnt);
  pn = static_cast<int>(pnt.size());
  pnt.resize((static_cast<std::size_t>(pn) + 499) / 500 * 500);
  BuildPntIndex(pntIndex, pnt, pn);
  // Lines come first; the arcs' entries follow.
  firstArcEntry = 2 * std::max(jg.EntLineN, 0);
  arcLengths.assign(static_cast<std::size_t>(pn - firstArcEntry), MeasuredArc{});
}

double ChainWalk::ElementLength(int a, double x, double y) {
  const std::size_t k = static_cast<std::size_t>(a - firstArcEntry);
  if (pnt[a].t1 == 0 || a < firstArcEntry || k >= arcLengths.size()) {
    return MeasureElement(pnt, jg_, a, x, y);
  }
  // Entered at the same entry from the same point (to the bit), the arc
  // measures what it measured before.
  MeasuredArc& m = arcLengths[k];
  if (!m.known || !SameBits(m.x, x) || !SameBits(m.y, y)) {
    m = {x, y, MeasureElement(pnt, jg_, a, x, y), true};
  }
  return m.length;
}

// The start entry for the indicated point (x, y), or -1 when none is
// available; a walk from it begins.
int ChainWalk::StartWalk(double x, double y) {
  for (std::size_t k = 0; k < walks.size(); ++k) {
    const Walk& w = walks[k];
    if (w.fromState == flagState && SameBits(w.x, x) && SameBits(w.y, y)) {
      walkAt = static_cast<int>(k);
      replaying = true;
      replayedUpTo = 1;
      return w.entries[0];
    }
  }
  const int a = ChooseStart(pnt, pn, x, y);
  walkAt = -1;
  if (a < 0) return -1;
  walks.push_back({flagState, x, y, {a}, 0});
  walkAt = static_cast<int>(walks.size()) - 1;
  replaying = false;
  return a;
}

// Marks the element of entry a walked, moves (x, y) to its far end and gives
// the entry the chain continues with, or -1.
int ChainWalk::FollowChain(const TPntField& chain, int a, double& x, double& y) {
  const int b = OtherEnd(pnt, a);
  pnt[a].fl = false;
  pnt[b].fl = false;
  x = pnt[b].x;
  y = pnt[b].y;
  Walk& w = walks[static_cast<std::size_t>(walkAt)];
  if (replaying) {
    const int next = replayedUpTo < w.entries.size() ? w.entries[replayedUpTo++] : -1;
    if (next < 0) flagState = w.toState;
    return next;
  }
  const int next = FindNext(pntIndex, pnt, pn, chain, x, y);
  if (next >= 0) {
    w.entries.push_back(next);
  } else {
    w.toState = ++flagStates;
    flagState = w.toState;
  }
  return next;
}

double ChainWalk::Measure(double x, double y) {
  if (pn == 0) return 0.0;
  Report(Step::Start);
  int a = StartWalk(x, y);
  if (a < 0) return 0.0;
  const TPntField chain = pnt[a];
  SnapOntoElement(pnt, jg_, a, x, y);
  Report(Step::Chain);
  double sum = 0.0;
  while (a >= 0) {
    sum += ElementLength(a, x, y);
    a = FollowChain(chain, a, x, y);
  }
  Report(Step::Done);
  // Coordinates so large that a distance overflows measure nothing.
  return std::isfinite(sum) ? sum : 0.0;
}

void ChainWalk::ResetFlags() {
  for (int i = 0; i < pn; ++i) pnt[i].fl = true;
  // Searches unlinked walked entries from the index; they are back.
  ResetPntIndex(pntIndex);
  flagState = 0;
}

void ChainWalk::Divide(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist,
                       int hi, double& ex, double& ey) {
  ex = 0.0;
  ey = 0.0;
  cnt = 0;
  if (pn == 0) return;
  Report(Step::Start);
  int a = StartWalk(x, y);
  if (a < 0) return;
  const TPntField chain = pnt[a];
  SnapOntoElement(pnt, jg_, a, x, y);

  // A full list takes no more points, but the walk still runs to the chain's
  // end so that the flags and the end point come out the same.
  const int last = std::min(hi, static_cast<int>(pts.size()) - 1);
  auto add = [&](double px, double py) {
    pts[cnt] = {px, py};
    ++cnt;
  };
  if (cnt <= last) add(x, y);

  Report(Step::Chain);
  double carried = 0.0;
  while (a >= 0) {
    const TPntField& q = pnt[OtherEnd(pnt, a)];
    const bool isLine = pnt[a].t1 == 0;
    double h = 0.0;
    double g = 0.0;    // direction of a line, radians
    double dir = 0.0;  // sweep of an arc, negative when walked backward
    if (isLine) {
      h = Distance(x, y, q.x, q.y);
      g = AngleOf(q.x - x, q.y - y);
    } else {
      const TJwwEntArc& e = jg_.EntArc[pnt[a].n];
      h = ElementLength(a, x, y);
      dir = e.ea - e.sa;
      if (dir < 0) dir += 360.0;
      if (pnt[a].t2 == 1) dir = -dir;
    }
    double wx = x, wy = y;
    double p = carried;
    carried += h;
    // Once the list is full nothing depends on the distance carried. Without
    // this stop, an element far longer than the curve (arcs of negative
    // radius measure negative and can cancel it out) would be stepped
    // through distance by distance for hours.
    while (carried >= dist && cnt <= last) {
      const double step = dist - p;
      if (isLine) {
        wx = wx + step * CrCos(g);
        wy = wy + step * CrSin(g);
      } else {
        const TJwwEntArc& e = jg_.EntArc[pnt[a].n];
        EllipseArcPointAt(wx, wy, dir, step, e.cx, e.cy, e.cr, e.he, e.sa, e.ea, e.ka, wx, wy);
      }
      add(wx, wy);
      carried -= dist;
      p = 0.0;
    }
    a = FollowChain(chain, a, x, y);
    ex = x;
    ey = y;
  }
  Report(Step::Done);
}

std::vector<ChainPiece> ChainWalk::Pieces(int walk) const {
  const Walk& w = walks[static_cast<std::size_t>(walk)];
  double x = w.x, y = w.y;
  SnapOntoElement(pnt, jg_, w.entries[0], x, y);
  return ChainPieces(pnt, jg_, w.entries, x, y);
}

int ChainWalk::Walked() const {
  int k = 0;
  for (int i = 0; i < pn; ++i) k += pnt[i].fl ? 0 : 1;
  return k;
}

void TraceCurves(const TJGdata& jg, std::vector<ChainPiece>& curve1,
                 std::vector<ChainPiece>& curve2) {
  ChainWalk walk(jg);
  for (int k = 1; k <= 2; ++k) {
    std::vector<ChainPiece>& out = k == 1 ? curve1 : curve2;
    walk.Measure(jg.IPoints[k].x, jg.IPoints[k].y);
    const int w = walk.LastWalk();
    out = w >= 0 ? walk.Pieces(w) : std::vector<ChainPiece>{};
  }
}
