// The endpoint table: start choice, plain scan and index by coordinates.
#include "tool/EndpointTable.h"

#include <bit>
#include <cmath>

#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"

namespace {

// Doubles above 2^19 in magnitude lie 2^-33 (about 1.16e-10) or more apart,
// so within the tolerance such a value has only itself, and no value at or
// below 2^19 is within it. Within 2^19 of the origin, cells of 2^-30 units
// (about 9.3e-10), a few times the tolerance: a point's neighbourhood nearly
// always lies in one cell on each axis, and a cell holds at most about ten
// places on each axis that are not within the tolerance of each other.
// Scaling by a power of two is exact, so the cell of a coordinate never
// depends on rounding, and cell numbers stay within 2^50.
constexpr double kExactBeyond = 0x1p19;
constexpr double kCellsPerUnit = 0x1p30;

// Where a coordinate is indexed: its cell, or its exact value beyond 2^19.
struct Place {
  std::uint64_t v = 0;
  bool exact = false;
};

// Cells are centred on multiples of their width, so that a point with few
// binary digits (any whole number) lies in the middle of one and its
// neighbourhood in that cell alone. Both steps are exact below 2^19.
std::int64_t Cell(double v) {
  return static_cast<std::int64_t>(std::floor(v * kCellsPerUnit + 0.5));
}

Place PlaceOf(double v) {
  if (std::fabs(v) > kExactBeyond) return {std::bit_cast<std::uint64_t>(v), true};
  return {static_cast<std::uint64_t>(Cell(v)), false};
}

// The group of an entry: its attributes and place.
struct Key {
  Place x, y;
  int lgrp = 0, lay = 0, col = 0, ltp = 0;
};

bool SameKey(const Key& a, const Key& b) {
  return a.x.v == b.x.v && a.y.v == b.y.v && a.x.exact == b.x.exact && a.y.exact == b.y.exact &&
         a.lgrp == b.lgrp && a.lay == b.lay && a.col == b.col && a.ltp == b.ltp;
}

// False for an entry that joins nothing (a NaN or infinite coordinate).
bool KeyOf(const TPntField& p, Key& k) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  k = {PlaceOf(p.x), PlaceOf(p.y), p.lgrp, p.lay, p.col, p.ltp};
  return true;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

std::uint32_t Hash(const Key& k) {
  std::uint64_t h = Mix(0x632BE59BD9B4E019ull, k.x.v);
  h = Mix(h, k.y.v);
  h = Mix(h, (static_cast<std::uint64_t>(k.x.exact) << 1) | static_cast<std::uint64_t>(k.y.exact));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.lgrp)) << 32) |
                 static_cast<std::uint32_t>(k.lay));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.col)) << 32) |
                 static_cast<std::uint32_t>(k.ltp));
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::uint32_t>(h >> 32);
}

// The slot of key k, or of the empty slot where it would go.
std::size_t FindSlot(PntIndex& ix, const std::vector<TPntField>& pnt, const Key& k,
                     std::uint32_t h) {
  const std::size_t mask = ix.slots.size() - 1;
  for (std::size_t s = h & mask;; s = (s + 1) & mask) {
    ++ix.looked;
    const PntIndex::Slot& slot = ix.slots[s];
    if (slot.rep < 0) return s;
    Key other;
    if (slot.hash == h && KeyOf(pnt[slot.rep], other) && SameKey(other, k)) return s;
  }
}

// Twice the slots, the groups placed again by their hashes.
void Grow(PntIndex& ix) {
  std::vector<PntIndex::Slot> old(ix.slots.size() * 2);
  old.swap(ix.slots);
  const std::size_t mask = ix.slots.size() - 1;
  for (const PntIndex::Slot& slot : old) {
    if (slot.rep < 0) continue;
    std::size_t s = slot.hash & mask;
    while (ix.slots[s].rep >= 0) s = (s + 1) & mask;
    ix.slots[s] = slot;
    ++ix.looked;
  }
}

// The test of the plain scan, used by both searches.
bool Continues(const TPntField& p, const TPntField& chain, double x, double y) {
  return p.fl && p.lgrp == chain.lgrp && p.lay == chain.lay && p.col == chain.col &&
         p.ltp == chain.ltp && std::fabs(p.x - x) <= kTolerance && std::fabs(p.y - y) <= kTolerance;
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

namespace {

// The places of the build: entries with equal attributes and equal
// coordinates share one, named by its lowest entry.
struct PointSlot {
  std::uint32_t hash = 0;
  int first = -1;  // the place's lowest entry, -1 when the slot is empty
  int last = -1;   // its highest entry so far
};

bool SamePoint(const TPntField& a, const TPntField& b) {
  return a.x == b.x && a.y == b.y && a.lgrp == b.lgrp && a.lay == b.lay && a.col == b.col &&
         a.ltp == b.ltp;
}

std::uint32_t PointHash(const TPntField& p) {
  // Adding zero turns -0 into +0, which compares equal to it.
  std::uint64_t h = Mix(0x2545F4914F6CDD1Dull, std::bit_cast<std::uint64_t>(p.x + 0.0));
  h = Mix(h, std::bit_cast<std::uint64_t>(p.y + 0.0));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.lgrp)) << 32) |
                 static_cast<std::uint32_t>(p.lay));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.col)) << 32) |
                 static_cast<std::uint32_t>(p.ltp));
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::uint32_t>(h >> 32);
}

}  // namespace

void BuildPntIndex(PntIndex& ix, const std::vector<TPntField>& pnt, int pn) {
  std::size_t size = 16;
  while (size < static_cast<std::size_t>(pn)) size *= 2;
  ix.slots.assign(size, PntIndex::Slot{});
  ix.next.assign(static_cast<std::size_t>(pn), -1);
  ix.places.assign(static_cast<std::size_t>(pn), PntIndex::PlaceLinks{});
  ix.groups = 0;
  ix.unlinked = false;
  ix.stale = false;
  // Entries go in ascending, each at the end of its place's list; a new
  // place goes in front of its cell's list.
  std::vector<PointSlot> points(size * 2);
  const std::size_t mask = points.size() - 1;
  for (int i = 0; i < pn; ++i) {
    const TPntField& p = pnt[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const std::uint32_t h = PointHash(p);
    std::size_t s = h & mask;
    for (;; s = (s + 1) & mask) {
      ++ix.looked;
      if (points[s].first < 0 || (points[s].hash == h && SamePoint(pnt[points[s].first], p))) {
        break;
      }
    }
    PointSlot& point = points[s];
    if (point.first >= 0) {
      ix.next[point.last] = i;
      point.last = i;
      continue;
    }
    point = {h, i, i};
    ix.places[i].first = i;
    Key k;
    KeyOf(p, k);
    if (2 * static_cast<std::size_t>(ix.groups) >= ix.slots.size()) Grow(ix);
    const std::uint32_t kh = Hash(k);
    PntIndex::Slot& cell = ix.slots[FindSlot(ix, pnt, k, kh)];
    if (cell.rep < 0) {
      cell.hash = kh;
      cell.rep = i;
      ++ix.groups;
    }
    ix.places[i].after = cell.head;
    cell.head = i;
  }
}

void ResetPntIndex(PntIndex& ix) {
  if (ix.unlinked) ix.stale = true;
}

int FindNext(PntIndex& ix, const std::vector<TPntField>& pnt, int pn, const TPntField& chain,
             double x, double y) {
  if (ix.slots.empty() || ix.next.size() != static_cast<std::size_t>(pn)) {
    return FindNextScan(pnt, pn, chain, x, y);
  }
  // Nothing is within the tolerance of a NaN or an infinity.
  if (!std::isfinite(x) || !std::isfinite(y)) return -1;
  if (ix.stale) BuildPntIndex(ix, pnt, pn);
  // An entry p within the tolerance has |p - v| below tol (1 + 2^-52); the
  // bounds v -+ m as rounded lie beyond that when m exceeds it by half a unit
  // in the last place of v, at most |v| 2^-53. The cells between them hold
  // every candidate.
  Place xs[2], ys[2];
  int nx = 1, ny = 1;
  auto places = [](double v, Place* out, int& n) {
    out[0] = PlaceOf(v);
    if (out[0].exact) return;
    const double m = kTolerance * (1 + 0x1p-40) + std::fabs(v) * 0x1p-52;
    const std::int64_t lo = Cell(v - m), hi = Cell(v + m);
    out[0].v = static_cast<std::uint64_t>(lo);
    if (hi != lo) out[n++].v = static_cast<std::uint64_t>(hi);
  };
  places(x, xs, nx);
  places(y, ys, ny);
  int best = -1;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const Key k{xs[i], ys[j], chain.lgrp, chain.lay, chain.col, chain.ltp};
      PntIndex::Slot& cell = ix.slots[FindSlot(ix, pnt, k, Hash(k))];
      // Walked entries leave their place's list as they are passed, and a
      // place left empty leaves its cell's list: each costs one look between
      // resets of the flags. A place still holding an available entry costs
      // one look per search of its cell.
      for (int* link = &cell.head; *link >= 0;) {
        const int g = *link;
        ++ix.looked;
        int e = ix.places[g].first;
        while (e >= 0 && !pnt[e].fl) {
          ++ix.looked;
          e = ix.next[e];
          ix.unlinked = true;
        }
        ix.places[g].first = e;
        if (e < 0) {
          *link = ix.places[g].after;
          continue;
        }
        if ((best < 0 || e < best) && Continues(pnt[e], chain, x, y)) best = e;
        link = &ix.places[g].after;
      }
    }
  }
  return best;
}
