// The endpoint table: start choice, plain scan and index by coordinates.
#include "tool/EndpointTable.h"

#include <cmath>

#include "helpers/MyFunc.h"

namespace {

// Two ends join when x and y each differ by at most this.
constexpr double kTol = 1e-10;
// Cells of 2^-20 units (about 1e-6 mm): ten thousand times the tolerance,
// so a point's neighbourhood spans at most two cells on each axis, and fine
// enough that the ends of separate elements rarely share one.
constexpr double kCellsPerUnit = 0x1p20;
// Beyond this a cell number would not fit in 64 bits. Scaling by a power of
// two is exact, so the cell of a coordinate never depends on rounding.
constexpr double kGridLimit = 0x1p40;

bool InGrid(double v) { return std::fabs(v) <= kGridLimit; }  // false for NaN

std::int64_t Cell(double v) { return static_cast<std::int64_t>(std::floor(v * kCellsPerUnit)); }

std::uint64_t Bucket(std::int64_t cx, std::int64_t cy, std::uint64_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(cy) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  return h & mask;
}

// The test of the plain scan, used by both searches.
bool Continues(const TPntField& p, const TPntField& chain, double x, double y) {
  return p.fl && p.lgrp == chain.lgrp && p.lay == chain.lay && p.col == chain.col &&
         p.ltp == chain.ltp && std::fabs(p.x - x) <= kTol && std::fabs(p.y - y) <= kTol;
}

}  // namespace

int ChooseStart(const std::vector<TPntField>& pnt, int pn, double x, double y) {
  int best = -1;
  double bestDist = 0.0;
  for (int i = 0; i < pn; ++i) {
    if (!pnt[i].fl) continue;
    const double d = Distance(pnt[i].x, pnt[i].y, x, y);
    if (best < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

int FindNextScan(const std::vector<TPntField>& pnt, int pn, const TPntField& chain, double x,
                 double y) {
  for (int i = 0; i < pn; ++i) {
    if (Continues(pnt[i], chain, x, y)) return i;
  }
  return -1;
}

void BuildPntIndex(PntIndex& ix, const std::vector<TPntField>& pnt, int pn) {
  std::uint64_t buckets = 16;
  while (buckets < static_cast<std::uint64_t>(pn)) buckets *= 2;
  ix.head.assign(buckets, -1);
  ix.next.assign(static_cast<std::size_t>(pn), -1);
  ix.mask = buckets - 1;
  // Entries go in from the highest, each in front of its bucket's list, so
  // every list ends up in ascending order. An entry outside the grid (NaN,
  // infinite, huge) stays out: only a point outside the grid can be within
  // the tolerance of it, and such a point is looked up by the plain scan.
  for (int i = pn - 1; i >= 0; --i) {
    const TPntField& p = pnt[i];
    if (!InGrid(p.x) || !InGrid(p.y)) continue;
    const std::uint64_t b = Bucket(Cell(p.x), Cell(p.y), ix.mask);
    ix.next[i] = ix.head[b];
    ix.head[b] = i;
  }
}

int FindNext(const PntIndex& ix, const std::vector<TPntField>& pnt, int pn, const TPntField& chain,
             double x, double y) {
  // An entry within the tolerance differs from (x, y) by less than twice it,
  // so it lies at or above x - 2 tol as rounded (rounding keeps order), and
  // at or below x + 2 tol; likewise in y. Those bounds decide the cells.
  const double x0 = x - 2 * kTol, x1 = x + 2 * kTol;
  const double y0 = y - 2 * kTol, y1 = y + 2 * kTol;
  if (ix.head.empty() || ix.next.size() != static_cast<std::size_t>(pn) || !InGrid(x0) ||
      !InGrid(x1) || !InGrid(y0) || !InGrid(y1)) {
    return FindNextScan(pnt, pn, chain, x, y);
  }
  int best = -1;
  for (std::int64_t cx = Cell(x0); cx <= Cell(x1); ++cx) {
    for (std::int64_t cy = Cell(y0); cy <= Cell(y1); ++cy) {
      for (int i = ix.head[Bucket(cx, cy, ix.mask)]; i >= 0 && (best < 0 || i < best);
           i = ix.next[i]) {
        if (Continues(pnt[i], chain, x, y)) {
          best = i;
          break;
        }
      }
    }
  }
  return best;
}
