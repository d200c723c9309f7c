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

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

// The key's hash; its top bits choose the bucket. A cell number and an exact
// value of the same bits hash alike: they share a bucket, and the searches
// tell them apart by the coordinates.
std::uint64_t Hash(const Key& k) {
  std::uint64_t h = Mix(0x632BE59BD9B4E019ull, k.x.v);
  h = Mix(h, k.y.v);
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.lgrp)) << 32) |
                 static_cast<std::uint32_t>(k.lay));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.col)) << 32) |
                 static_cast<std::uint32_t>(k.ltp));
  return h * 0xBF58476D1CE4E5B9ull;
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

bool SamePoint(const TPntField& a, const TPntField& b) {
  return a.x == b.x && a.y == b.y && a.lgrp == b.lgrp && a.lay == b.lay && a.col == b.col &&
         a.ltp == b.ltp;
}

}  // namespace

void BuildPntIndex(PntIndex& ix, const std::vector<TPntField>& pnt, int pn) {
  std::size_t size = 16;
  int bits = 4;
  while (size < static_cast<std::size_t>(pn)) {
    size *= 2;
    ++bits;
  }
  ix.head.assign(size, -1);
  ix.links.assign(static_cast<std::size_t>(pn), PntIndex::Links{});
  ix.shift = 64 - bits;
  ix.unlinked = false;
  ix.stale = false;
  // Entries go in from the highest, each in front of its place's list, so
  // every list ends up ascending and a place is named by its lowest entry.
  // A place found further down its bucket's list moves to the front: the
  // entries of one place usually come one after another.
  //
  // The table is far larger than the caches: each entry's bucket is hashed
  // kAhead entries early and its head fetched ahead, and half way the place
  // the head names, so that the reads of many entries overlap.
  constexpr int kAhead = 16, kRing = 2 * kAhead;
  constexpr std::uint64_t kOut = ~std::uint64_t{0};  // an entry that joins nothing
  std::uint64_t bucket[kRing], hash[kRing];
  auto hashAhead = [&](int j) {
    std::uint64_t& b = bucket[j % kRing];
    std::uint64_t& h = hash[j % kRing];
    const TPntField& q = pnt[j];
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
      b = kOut;
      return;
    }
    h = Hash({PlaceOf(q.x), PlaceOf(q.y), q.lgrp, q.lay, q.col, q.ltp});
    b = h >> ix.shift;
    __builtin_prefetch(&ix.head[b]);
  };
  for (int j = pn - 1; j >= 0 && j >= pn - kAhead; --j) hashAhead(j);
  for (int i = pn - 1; i >= 0; --i) {
    if (i >= kAhead) hashAhead(i - kAhead);
    if (i >= kAhead / 2 && bucket[(i - kAhead / 2) % kRing] != kOut) {
      const int g = ix.head[bucket[(i - kAhead / 2) % kRing]];
      if (g >= 0) {
        __builtin_prefetch(&pnt[g]);
        __builtin_prefetch(&ix.links[g]);
      }
    }
    if (bucket[i % kRing] == kOut) continue;
    const TPntField& p = pnt[i];
    int& head = ix.head[bucket[i % kRing]];
    PntIndex::Links& mine = ix.links[i];
    const std::uint32_t tag = static_cast<std::uint32_t>(hash[i % kRing]);
    int* link = &head;
    while (*link >= 0 && (ix.links[*link].tag != tag || !SamePoint(pnt[*link], p))) {
      ++ix.looked;
      link = &ix.links[*link].after;
    }
    ++ix.looked;
    const int g = *link;
    if (g >= 0) {
      *link = ix.links[g].after;  // out of the list, to come in front renamed
      mine.next = g;
    }
    mine.first = i;
    mine.tag = tag;
    mine.after = head;
    head = i;
  }
}

void ResetPntIndex(PntIndex& ix) {
  if (ix.unlinked) ix.stale = true;
}

int FindNext(PntIndex& ix, const std::vector<TPntField>& pnt, int pn, const TPntField& chain,
             double x, double y) {
  if (ix.head.empty() || ix.links.size() != static_cast<std::size_t>(pn)) {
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
      // Walked entries leave their place's list as they are passed, and a
      // place left empty leaves its bucket's list: each costs one look
      // between resets of the flags. A place still holding an available
      // entry costs one look per search of its bucket.
      const std::uint64_t h = Hash(k);
      const std::uint32_t tag = static_cast<std::uint32_t>(h);
      for (int* link = &ix.head[h >> ix.shift]; *link >= 0;) {
        PntIndex::Links& place = ix.links[*link];
        ++ix.looked;
        if (place.tag != tag) {
          link = &place.after;
          continue;
        }
        int e = place.first;
        while (e >= 0 && !pnt[e].fl) {
          ++ix.looked;
          e = ix.links[e].next;
          ix.unlinked = true;
        }
        place.first = e;
        if (e < 0) {
          *link = place.after;
          continue;
        }
        if ((best < 0 || e < best) && Continues(pnt[e], chain, x, y)) best = e;
        link = &place.after;
      }
    }
  }
  return best;
}
