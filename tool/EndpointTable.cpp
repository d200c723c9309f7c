// The endpoint table: start choice, plain scan and index by coordinates.
#include "tool/EndpointTable.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <tuple>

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
  // The square root rounds correctly, so it never orders two sums the other
  // way: a sum not below the best one's cannot have a smaller distance, and
  // only a smaller sum needs its root (which may still equal the best's, and
  // then the lower entry stays). NaN sums compare false either way, as their
  // distances do.
  int best = -1;
  double bestSum = 0.0;
  double bestDist = 0.0;
  for (int i = 0; i < pn; ++i) {
    if (!pnt[i].fl) continue;
    // As Distance computes it, to the bit.
    const double dx = x - pnt[i].x;
    const double dy = y - pnt[i].y;
    const double sum = dx * dx + dy * dy;
    if (best >= 0 && !(sum < bestSum)) continue;
    const double d = std::sqrt(sum);
    if (best < 0 || d < bestDist) {
      best = i;
      bestSum = sum;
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

bool SameAttributes(const TPntField& a, const TPntField& b) {
  return a.lgrp == b.lgrp && a.lay == b.lay && a.col == b.col && a.ltp == b.ltp;
}

bool SamePoint(const TPntField& a, const TPntField& b) {
  return a.x == b.x && a.y == b.y && SameAttributes(a, b);
}

// A build that walks past this many places of a bucket without finding its
// entry's place leaves the bucket unsorted and sorts it at the end.
constexpr int kLongList = 16;
// A key of more places than this gets a crowd; a crowd's leaf holds at most
// this many places.
constexpr int kFewPlaces = 8;
constexpr int kNone = INT_MAX;  // a node with no entry left
// How far ahead a pass over a sorted bucket's entries fetches their links.
constexpr int kFetchAhead = 16;

// Arranges a crowd's places [lo, hi) below node (1 the root) and sets the
// nodes' boxes and least entries, each split at the median of the wider
// side, the other side breaking ties: places along a line in either
// direction, or on one point of it, still split in halves.
void Arrange(PntIndex& ix, const PntIndex::Crowd& c, int node, int lo, int hi) {
  PntIndex::CrowdPlace* p = ix.crowdPlaces.data() + c.place;
  PntIndex::CrowdNode& n = ix.crowdNodes[c.node + node];
  int& least = ix.crowdLeast[c.node + node];
  n.x0 = n.x1 = p[lo].x;
  n.y0 = n.y1 = p[lo].y;
  least = kNone;
  for (int i = lo; i < hi; ++i) {
    n.x0 = std::min(n.x0, p[i].x);
    n.x1 = std::max(n.x1, p[i].x);
    n.y0 = std::min(n.y0, p[i].y);
    n.y1 = std::max(n.y1, p[i].y);
    least = std::min(least, p[i].first);
  }
  if (hi - lo <= kFewPlaces) return;
  const int mid = lo + (hi - lo) / 2;
  const bool byX = n.x1 - n.x0 >= n.y1 - n.y0;
  std::nth_element(p + lo, p + mid, p + hi, [byX](const auto& a, const auto& b) {
    return byX ? (a.x < b.x || (a.x == b.x && a.y < b.y))
               : (a.y < b.y || (a.y == b.y && a.x < b.x));
  });
  Arrange(ix, c, 2 * node, lo, mid);
  Arrange(ix, c, 2 * node + 1, mid, hi);
}

// The same tree for places in order of x, then y, as the bucket's sort
// leaves them, in linear time where it can: a range split along x, or along
// y with every x equal, has the halves of that order as its children, so
// their boxes and leasts are taken bottom up. Below a split along y of
// places not all of one x the order says nothing, and Arrange selects.
void ArrangeInOrder(PntIndex& ix, const PntIndex::Crowd& c, int node, int lo, int hi, bool& moved) {
  if (hi - lo <= kFewPlaces) {
    Arrange(ix, c, node, lo, hi);
    return;
  }
  const int mid = lo + (hi - lo) / 2;
  ArrangeInOrder(ix, c, 2 * node, lo, mid, moved);
  ArrangeInOrder(ix, c, 2 * node + 1, mid, hi, moved);
  PntIndex::CrowdNode* nodes = ix.crowdNodes.data() + c.node;
  int* least = ix.crowdLeast.data() + c.node;
  const PntIndex::CrowdNode &a = nodes[2 * node], &b = nodes[2 * node + 1];
  PntIndex::CrowdNode& n = nodes[node];
  n.x0 = std::min(a.x0, b.x0);
  n.x1 = std::max(a.x1, b.x1);
  n.y0 = std::min(a.y0, b.y0);
  n.y1 = std::max(a.y1, b.y1);
  least[node] = std::min(least[2 * node], least[2 * node + 1]);
  if (n.x1 - n.x0 < n.y1 - n.y0 && n.x0 != n.x1) {
    Arrange(ix, c, node, lo, hi);
    moved = true;
  }
}

// The nodes a crowd of `places` needs: halving ranges until they fit a
// leaf, numbered from 1 as a binary heap.
int CrowdNodes(int places) {
  int depth = 0;
  for (int s = places; s > kFewPlaces; s = (s + 1) / 2) ++depth;
  return 2 << depth;
}

// An entry of an unsorted bucket as it is sorted: by its key's hash, then by
// point. A small record: a crowd's bucket holds a good part of the table.
struct Sorted {
  std::uint64_t h = 0;
  double x = 0.0, y = 0.0;
  int e = 0;
};

using Records = std::vector<Sorted, plat::LargeAllocator<Sorted>>;

bool ByHashAndPoint(const Sorted& a, const Sorted& b) {
  if (a.h != b.h) return a.h < b.h;
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.e < b.e;
}

// A double as an unsigned key of the same order. -0 is taken as 0 first:
// the two compare equal. The index keeps NaN out.
std::uint64_t OrderKey(double v) {
  const std::uint64_t b = std::bit_cast<std::uint64_t>(v + 0.0);
  return b >> 63 ? ~b : b | std::uint64_t{1} << 63;
}

// The parts of a record's order, least significant first.
enum Part { kEntry, kY, kX, kHash };

template <Part part>
std::uint64_t PartKey(const Sorted& s) {
  if constexpr (part == kEntry) return static_cast<std::uint32_t>(s.e);
  if constexpr (part == kY) return OrderKey(s.y);
  if constexpr (part == kX) return OrderKey(s.x);
  return s.h;
}

// One stable pass by the digit of `bits` bits at `shift` of a part; false
// when every record has the same digit and nothing moved.
template <Part part>
bool RadixPass(const Sorted* from, Sorted* to, int n, int shift, int bits) {
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  int count[2049] = {};
  for (int i = 0; i < n; ++i) ++count[((PartKey<part>(from[i]) >> shift) & mask) + 1];
  if (count[((PartKey<part>(from[0]) >> shift) & mask) + 1] == n) return false;
  for (std::uint64_t d = 1; d <= mask + 1; ++d) count[d] += count[d - 1];
  for (int i = 0; i < n; ++i) to[count[(PartKey<part>(from[i]) >> shift) & mask]++] = from[i];
  return true;
}

// Below this many records the comparison sort is as fast.
constexpr int kRadixFrom = 256;

// Sorts records into ByHashAndPoint's order. A bucket's records are many
// and their keys share most bits (a crowd: one hash, a few low bits of the
// coordinates), so stable passes of at most 11 bits run over the bits that
// vary only. Records nearly always come in ascending order of entry, which
// the passes keep among equal points; where they do not, the entry is a
// part of the key.
void SortRecords(Records& v, Records& scratch) {
  const int n = static_cast<int>(v.size());
  if (n < kRadixFrom) {
    std::sort(v.begin(), v.end(), ByHashAndPoint);
    return;
  }
  bool ascending = true;
  for (int i = 1; i < n; ++i) ascending = ascending && v[i - 1].e < v[i].e;
  std::uint64_t vary[4] = {};
  const Sorted& f = v[0];
  for (const Sorted& s : v) {
    vary[kEntry] |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.e ^ f.e));
    vary[kY] |= OrderKey(s.y) ^ OrderKey(f.y);
    vary[kX] |= OrderKey(s.x) ^ OrderKey(f.x);
    vary[kHash] |= s.h ^ f.h;
  }
  if (ascending) vary[kEntry] = 0;
  if (scratch.size() < v.size()) scratch.resize(v.size());
  Sorted* from = v.data();
  Sorted* to = scratch.data();
  for (const Part part : {kEntry, kY, kX, kHash}) {
    if (vary[part] == 0) continue;
    const int lo = std::countr_zero(vary[part]), hi = 64 - std::countl_zero(vary[part]);
    const int passes = (hi - lo + 10) / 11, bits = (hi - lo + passes - 1) / passes;
    for (int shift = lo; shift < hi; shift += bits) {
      const int b = std::min(bits, hi - shift);
      bool moved = false;
      switch (part) {
        case kEntry:
          moved = RadixPass<kEntry>(from, to, n, shift, b);
          break;
        case kY:
          moved = RadixPass<kY>(from, to, n, shift, b);
          break;
        case kX:
          moved = RadixPass<kX>(from, to, n, shift, b);
          break;
        case kHash:
          moved = RadixPass<kHash>(from, to, n, shift, b);
          break;
      }
      if (moved) std::swap(from, to);
    }
  }
  // The records end where the last pass wrote them.
  if (from != v.data()) {
    scratch.resize(v.size());
    std::swap(v, scratch);
  }
}

// The whole key of a sorted entry, for keys whose hashes are equal.
auto KeyOf(const std::vector<TPntField>& pnt, const Sorted& s) {
  const TPntField& p = pnt[s.e];
  const Place px = PlaceOf(s.x), py = PlaceOf(s.y);
  return std::tuple(p.lgrp, p.lay, p.col, p.ltp, px.v, px.exact, py.v, py.exact);
}

// Sorts n entries into ascending order, eleven bits a pass from the lowest:
// a crowd's entries in linear time.
void SortAscending(int* v, int n, std::vector<int>& scratch) {
  if (n < 256) {
    std::sort(v, v + n);
    return;
  }
  const int top = *std::max_element(v, v + n);
  scratch.resize(static_cast<std::size_t>(n));
  int* from = v;
  int* to = scratch.data();
  for (int shift = 0; shift < 31 && top >> shift > 0; shift += 11) {
    int count[2049] = {};
    for (int i = 0; i < n; ++i) ++count[((from[i] >> shift) & 2047) + 1];
    for (int d = 0; d < 2048; ++d) count[d + 1] += count[d];
    for (int i = 0; i < n; ++i) to[count[(from[i] >> shift) & 2047]++] = from[i];
    std::swap(from, to);
  }
  if (from != v) std::copy(from, from + n, v);
}

// Sorts out a bucket the build left unsorted: its entries grouped into
// places, the places of a key into a list or, when many, a crowd.
void SortBucket(PntIndex& ix, const std::vector<TPntField>& pnt, int& head, Records& entries,
                Records& sorting, std::vector<int>& starts, std::vector<int>& scratch) {
  entries.clear();
  // Each entry of the first one's hash is checked against the first one's
  // key here, where its attributes are read anyway: when all share it, the
  // range of that hash (nearly always most of the bucket) needs no second
  // read of the table after the sort.
  std::uint64_t firstHash = 0;
  bool firstKeyOnly = true;
  decltype(KeyOf(pnt, Sorted{})) firstKey;
  for (int g = -2 - head; g >= 0; g = ix.links[g].after) {
    for (int e = g; e >= 0; e = ix.links[e].next) {
      ++ix.looked;
      const TPntField& p = pnt[e];
      const Sorted s{Hash({PlaceOf(p.x), PlaceOf(p.y), p.lgrp, p.lay, p.col, p.ltp}), p.x, p.y, e};
      if (entries.empty()) {
        firstHash = s.h;
        firstKey = KeyOf(pnt, s);
      } else if (s.h == firstHash && firstKeyOnly) {
        firstKeyOnly = KeyOf(pnt, s) == firstKey;
      }
      entries.push_back(s);
    }
  }
  SortRecords(entries, sorting);
  // Keys of one hash are nearly always one key. Where they are not, the
  // entries of that hash are sorted again by the whole key. The keys' ranges
  // start at starts[].
  const int m = static_cast<int>(entries.size());
  starts.clear();
  for (int k = 0; k < m;) {
    int end = k + 1;
    if (entries[k].h == firstHash && firstKeyOnly) {
      while (end < m && entries[end].h == firstHash) ++end;
      starts.push_back(k);
      k = end;
      continue;
    }
    bool one = true;
    const auto key = KeyOf(pnt, entries[k]);
    for (; end < m && entries[end].h == entries[k].h; ++end) {
      if (end + kFetchAhead < m) __builtin_prefetch(&pnt[entries[end + kFetchAhead].e]);
      one = one && KeyOf(pnt, entries[end]) == key;
    }
    starts.push_back(k);
    if (!one) {
      const auto byKey = [&pnt](const Sorted& a, const Sorted& b) {
        const auto ka = KeyOf(pnt, a), kb = KeyOf(pnt, b);
        return ka != kb ? ka < kb : ByHashAndPoint(a, b);
      };
      std::sort(entries.begin() + k, entries.begin() + end, byKey);
      for (int i = k + 1; i < end; ++i) {
        if (KeyOf(pnt, entries[i]) != KeyOf(pnt, entries[i - 1])) starts.push_back(i);
      }
    }
    k = end;
  }
  starts.push_back(m);
  head = -1;
  for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
    const int k = starts[g], end = starts[g + 1];
    // The key's places, each an ascending list named by its lowest entry;
    // the names go in front of the key's range. The entries lie anywhere in
    // the table: their links are fetched ahead, so that the writes do not
    // wait on each other.
    //
    // Should the key make a crowd, each entry keeps its place's position
    // (in the order of the sort, which the crowd's tree mostly keeps) and
    // joins the crowd's entries, in the same pass: the links of an entry
    // are written once. A list of places takes those back.
    int places = 0;
    const std::size_t order = ix.crowdOrder.size();
    for (int i = k; i < end; ++i) {
      if (i + kFetchAhead < end) __builtin_prefetch(&ix.links[entries[i + kFetchAhead].e], 1);
      const Sorted& s = entries[i];
      const bool last = i + 1 == end || entries[i + 1].x != s.x || entries[i + 1].y != s.y;
      PntIndex::Links& links = ix.links[s.e];
      links.next = last ? -1 : entries[i + 1].e;
      if (i == k || entries[i - 1].x != s.x || entries[i - 1].y != s.y) {
        links.first = s.e;
        Sorted& name = entries[k + places++];
        name.e = s.e;
        name.x = s.x;
        name.y = s.y;
      }
      links.after = places - 1;
      ix.crowdOrder.push_back(s.e);
    }
    if (places <= kFewPlaces) {
      ix.crowdOrder.resize(order);
      for (int i = k; i < k + places; ++i) {
        ix.links[entries[i].e].after = head;
        head = entries[i].e;
      }
    } else {
      PntIndex::Crowd c;
      c.place = static_cast<int>(ix.crowdPlaces.size());
      c.places = places;
      c.node = static_cast<int>(ix.crowdNodes.size()) - 1;
      for (int i = k; i < k + places; ++i) {
        ix.crowdPlaces.push_back({entries[i].x, entries[i].y, entries[i].e});
      }
      ix.crowdNodes.resize(ix.crowdNodes.size() + CrowdNodes(places) - 1);
      ix.crowdLeast.resize(ix.crowdNodes.size());
      bool moved = false;
      ArrangeInOrder(ix, c, 1, 0, places, moved);
      ix.looked += static_cast<std::uint64_t>(places);
      const int mark = entries[k].e;
      // Each entry keeps its place's position, for a mend to go straight to
      // it; the mark's after links the bucket's list, so its crowd keeps it.
      // Places the tree moved from the sort's order take their new ones.
      c.mark = mark;
      c.markAt = 0;
      for (int i = 0; moved && i < places; ++i) {
        if (i + kFetchAhead < places) {
          __builtin_prefetch(&ix.links[ix.crowdPlaces[c.place + i + kFetchAhead].first], 1);
        }
        for (int e = ix.crowdPlaces[c.place + i].first; e >= 0; e = ix.links[e].next) {
          if (e == mark) c.markAt = i;
          ix.links[e].after = i;
        }
      }
      c.order = static_cast<int>(order);
      c.entries = static_cast<int>(ix.crowdOrder.size() - order);
      SortAscending(ix.crowdOrder.data() + c.order, c.entries, scratch);
      ix.links[mark].first = -2 - static_cast<int>(ix.crowds.size());
      ix.links[mark].after = head;
      head = mark;
      ix.crowds.push_back(c);
    }
  }
}

// Walks a crowd's place past its walked entries.
int Advance(PntIndex& ix, const std::vector<TPntField>& pnt, PntIndex::CrowdPlace& p) {
  int e = p.first;
  while (e >= 0 && !pnt[e].fl) {
    ++ix.looked;
    e = ix.links[e].next;
    ix.unlinked = true;
  }
  p.first = e;
  return e;
}

// The lowest available entry of a crowd, or kNone. Flags only go from
// available to walked between builds, so the lowest available entry only
// rises: each entry is passed once, and the root's least stays exact.
int LowestLeft(PntIndex& ix, const std::vector<TPntField>& pnt, PntIndex::Crowd& c) {
  const int* order = ix.crowdOrder.data() + c.order;
  while (c.passed < c.entries && !pnt[order[c.passed]].fl) {
    ++ix.looked;
    ++c.passed;
    ix.unlinked = true;
  }
  ++ix.looked;
  return c.passed < c.entries ? order[c.passed] : kNone;
}

// The least of a leaf: its places' first entries, walked or not.
int LeafLeast(const PntIndex& ix, const PntIndex::Crowd& c, int lo, int hi) {
  int least = kNone;
  for (int i = lo; i < hi; ++i) {
    const int e = ix.crowdPlaces[c.place + i].first;
    if (e >= 0) least = std::min(least, e);
  }
  return least;
}

// Makes a node's least available, or kNone. A walked least's place is found
// from its entry (its position among the crowd's places), and the way down
// to its leaf from the position alone, so that nothing on the way waits for
// a read; the place is walked past the entry, and the leasts on the way are
// taken again from their children, reads that do not wait on each other.
// Each round unlinks a walked entry, and reads no entry but the one it
// unlinks and the node's new least.
void Mend(PntIndex& ix, const std::vector<TPntField>& pnt, const PntIndex::Crowd& c, int node,
          int lo, int hi) {
  int* least = ix.crowdLeast.data() + c.node;
  int path[64];
  while (least[node] != kNone && !pnt[least[node]].fl) {
    const int want = least[node];
    const int at = want == c.mark ? c.markAt : ix.links[want].after;
    int v = node, l = lo, h = hi, depth = 0;
    while (h - l > kFewPlaces) {
      ++ix.looked;
      path[depth++] = v;
      const int m = l + (h - l) / 2;
      if (at < m) {
        v = 2 * v;
        h = m;
      } else {
        v = 2 * v + 1;
        l = m;
      }
    }
    ++ix.looked;
    PntIndex::CrowdPlace& p = ix.crowdPlaces[c.place + at];
    if (p.first == want) Advance(ix, pnt, p);
    least[v] = LeafLeast(ix, c, l, h);
    while (depth > 0) {
      const int u = path[--depth];
      least[u] = std::min(least[2 * u], least[2 * u + 1]);
    }
  }
}

// The lowest available entry below a crowd's node that is within the
// tolerance of (x, y) and lower than best. A node's least stays at or below
// the lowest available entry under it.
void SearchCrowd(PntIndex& ix, const std::vector<TPntField>& pnt, PntIndex::Crowd& c, int node,
                 int lo, int hi, double x, double y, int& best) {
  const PntIndex::CrowdNode& n = ix.crowdNodes[c.node + node];
  int* least = ix.crowdLeast.data() + c.node;
  ++ix.looked;
  if (least[node] >= best) return;
  // Rounding keeps the order of differences, so the box's corners tell for
  // every place in it whether the scan's test can hold and whether it must.
  if (x - n.x1 > kTolerance || n.x0 - x > kTolerance || y - n.y1 > kTolerance ||
      n.y0 - y > kTolerance) {
    return;
  }
  if (std::fabs(n.x0 - x) <= kTolerance && std::fabs(n.x1 - x) <= kTolerance &&
      std::fabs(n.y0 - y) <= kTolerance && std::fabs(n.y1 - y) <= kTolerance) {
    // The whole crowd within reach wants its lowest available entry, found
    // without a mend; the nodes below keep their leasts, lower bounds still.
    if (node == 1) {
      least[node] = LowestLeft(ix, pnt, c);
    } else {
      Mend(ix, pnt, c, node, lo, hi);
    }
    best = std::min(best, least[node]);
    return;
  }
  if (hi - lo <= kFewPlaces) {
    for (int i = lo; i < hi; ++i) {
      PntIndex::CrowdPlace& p = ix.crowdPlaces[c.place + i];
      ++ix.looked;
      if (p.first < 0 || p.first >= best || std::fabs(p.x - x) > kTolerance ||
          std::fabs(p.y - y) > kTolerance) {
        continue;
      }
      const int e = Advance(ix, pnt, p);
      if (e >= 0 && e < best) best = e;
    }
    least[node] = LeafLeast(ix, c, lo, hi);
    return;
  }
  const int mid = lo + (hi - lo) / 2;
  const int a = 2 * node, b = 2 * node + 1;
  // The side holding the lower entry first: its answer may close the other.
  if (least[b] < least[a]) {
    SearchCrowd(ix, pnt, c, b, mid, hi, x, y, best);
    SearchCrowd(ix, pnt, c, a, lo, mid, x, y, best);
  } else {
    SearchCrowd(ix, pnt, c, a, lo, mid, x, y, best);
    SearchCrowd(ix, pnt, c, b, mid, hi, x, y, best);
  }
  least[node] = std::min(least[a], least[b]);
}

// A place of the build's list meets another place of its tag: neither can
// be the only one of its key, so neither keeps a mate.
void RuleOutMate(PntIndex& ix, int name) {
  const int m = ix.mate[name];
  if (m >= 0) ix.mate[m] = -1;
  ix.mate[name] = -2;
}

// The entries of a bucket the build leaves unsorted lose their mates: later
// entries go in without a walk that would meet their places.
void ClearMates(PntIndex& ix, int head) {
  for (int g = head; g >= 0; g = ix.links[g].after) {
    for (int e = g; e >= 0; e = ix.links[e].next) ix.mate[e] = -1;
  }
}

// How many steps the fetches along the mates run ahead of the chain.
constexpr int kLead = 8;

// After a step by a mate: the chain's next steps, if they go on by mates
// too, arrive by mate[k] ^ 1 from each arrival k. The mates lie in an array
// a tenth of the table's size, so they are followed ahead of the chain, and
// the entries they lead to are asked for steps before the chain reads them:
// their reads overlap instead of each waiting for the one before. Each step
// moves the front once (twice while it catches up), and reads only mates
// asked for a step earlier. The chain may leave the mates' way (an entry
// walked, a place of three): then the fetches are wasted, never an answer.
void FetchAlongMates(PntIndex& ix, const std::vector<TPntField>& pnt) {
  if (ix.hint < 0) {
    ix.ahead = -1;
    return;
  }
  if (ix.ahead < 0 || ix.lead <= 1) {
    // Not ahead yet, or caught up with: start from the new arrival.
    ix.ahead = ix.hint;
    ix.lead = 0;
  } else {
    --ix.lead;
  }
  // Called after a step by a mate only: the build made the record.
  const PntIndex::Onward* on = ix.onward.data();
  for (int moves = 0; moves < 2 && ix.lead < kLead; ++moves) {
    // Two steps a move: the arrival between them, mate[ahead] ^ 1, comes
    // from the mate read with the front's two-on entry.
    const PntIndex::Onward o = on[ix.ahead];
    const int t = o.twoOn;
    if (t < 0) break;
    const int k = o.mate;
    __builtin_prefetch(pnt.data() + k);
    __builtin_prefetch(pnt.data() + (k ^ 1));
    __builtin_prefetch(on + (k ^ 1));
    __builtin_prefetch(pnt.data() + (t ^ 1));
    __builtin_prefetch(pnt.data() + t);
    __builtin_prefetch(on + t);
    ix.ahead = t;
    ix.lead += 2;
  }
}

// Each entry's mate and arrival two steps on by mates. The reads of the
// mates of other entries are independent of each other: fetched ahead, they
// overlap.
void SetOnward(PntIndex& ix, int pn) {
  constexpr int kFetch = 64;
  const int* mate = ix.mate.data();
  PntIndex::Onward* on = ix.onward.data();
  for (int h = 0; h < pn; ++h) {
    if (h + kFetch < pn) {
      const int f = mate[h + kFetch];
      if (f >= 0 && (f ^ 1) < pn) __builtin_prefetch(mate + (f ^ 1));
    }
    int t = -1;
    const int m = mate[h];
    if (m >= 0 && (m ^ 1) < pn) {
      const int m2 = mate[m ^ 1];
      if (m2 >= 0 && (m2 ^ 1) < pn) t = m2 ^ 1;
    }
    on[h] = {m, t};
  }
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
  // Every entry's links and mate are written below, in the pass that puts
  // it in: a fresh page is touched once.
  ix.links.resize(static_cast<std::size_t>(pn));
  ix.mate.resize(static_cast<std::size_t>(pn));
  ix.shift = 64 - bits;
  ix.hint = -1;
  ix.ahead = -1;
  ix.lead = 0;
  ix.unlinked = false;
  ix.stale = false;
  ix.crowdPlaces.clear();
  ix.crowdNodes.clear();
  ix.crowdLeast.clear();
  ix.crowdOrder.clear();
  ix.crowds.clear();
  std::vector<std::uint64_t> unsorted;  // buckets left to SortBucket
  bool paired = false;                  // a place of two entries was seen
  // Entries go in from the highest, each in front of its place's list, so
  // every list ends up ascending and a place is named by its lowest entry.
  // A place found further down its bucket's list moves to the front: the
  // entries of one place usually come one after another.
  //
  // The table is far larger than the caches: each entry's bucket is hashed
  // kAhead entries early and its head fetched ahead, and half way the place
  // the head names (its entry, links and mate), so that the reads of many
  // entries overlap.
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
        __builtin_prefetch(&ix.mate[g]);
      }
    }
    PntIndex::Links& mine = ix.links[i];
    mine = {-1, -1, -1, 0};
    ix.mate[i] = -1;
    if (bucket[i % kRing] == kOut) continue;
    const TPntField& p = pnt[i];
    int& head = ix.head[bucket[i % kRing]];
    const std::uint32_t tag = static_cast<std::uint32_t>(hash[i % kRing]);
    mine.tag = tag;
    // An unsorted bucket's head is -2 - its first entry: entries go in front
    // as places of their own, to be sorted out at the end.
    if (head < -1) {
      mine.first = i;
      mine.after = -2 - head;
      head = -2 - i;
      continue;
    }
    int* link = &head;
    int passed = 0;
    // Two places of one key share a tag, and the later one's insertion walks
    // the whole list: it passes the earlier one, and both lose their mates.
    bool shared = false;
    while (*link >= 0 && (ix.links[*link].tag != tag || !SamePoint(pnt[*link], p))) {
      ++ix.looked;
      if (ix.links[*link].tag == tag) {
        RuleOutMate(ix, *link);
        shared = true;
      }
      link = &ix.links[*link].after;
      if (++passed == kLongList) break;
    }
    ++ix.looked;
    if (passed == kLongList) {
      ClearMates(ix, head);
      unsorted.push_back(bucket[i % kRing]);
      mine.first = i;
      mine.after = head;
      head = -2 - i;
      continue;
    }
    const int g = *link;
    if (g >= 0) {
      *link = ix.links[g].after;  // out of the list, to come in front renamed
      mine.next = g;
      // The first of an entry that names no place is free: it keeps the
      // entry that took its place's name, for the search's hint. A later,
      // lower entry leaves it stale, which costs a useless fetch at most.
      ix.links[g].first = i;
      // The place's name carries its mate state: -1 a single entry, which
      // now has a mate; a mate, which a third entry takes away; -2 out.
      const int mg = ix.mate[g];
      if (mg == -1) {
        ix.mate[i] = g;
        ix.mate[g] = i;
        paired = true;
      } else {
        if (mg >= 0) {
          ix.mate[mg] = -1;
          ix.mate[g] = -1;
        }
        ix.mate[i] = -2;
      }
    } else if (shared) {
      ix.mate[i] = -2;
    }
    mine.first = i;
    mine.after = head;
    head = i;
  }
  Records entries, sorting;
  std::vector<int> starts, scratch;
  for (const std::uint64_t b : unsorted) {
    SortBucket(ix, pnt, ix.head[b], entries, sorting, starts, scratch);
  }
  // Without a mate no step goes by one, and nothing fetches along them.
  ix.onward.clear();
  if (paired) {
    ix.onward.resize(static_cast<std::size_t>(pn));
    SetOnward(ix, pn);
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
  // The step's fast way, by the mate of the entry it arrived by: h walked,
  // at exactly (x, y) and of the chain's attributes. With the reach of
  // (x, y) in one cell on each axis (or on its exact value), every entry
  // the scan could take has the key of h's place. The build saw every
  // entry, and h has a mate m only if that key had no other place and h's
  // place exactly two entries: the key's entries are h and m alone, whatever
  // the flags and the lists have done since. h is walked, so the answer is
  // m (same point and attributes) when it is available, else there is none.
  // The mate is read from its copy beside twoOn, which the build made
  // whenever it made a mate (else no entry has one).
  const int h = ix.hint;
  if (h >= 0 && h < pn && nx == 1 && ny == 1 && !ix.onward.empty()) {
    const int m = ix.onward[h].mate;
    const TPntField& at = pnt[h];
    if (m >= 0 && !at.fl && SameBits(at.x, x) && SameBits(at.y, y) && SameAttributes(at, chain)) {
      ++ix.looked;
      // The next step reads m's element's other end and its mate: fetched
      // together with m, so that a step waits for one read from memory.
      __builtin_prefetch(pnt.data() + m);
      if ((m ^ 1) < pn) {
        __builtin_prefetch(pnt.data() + (m ^ 1));
        __builtin_prefetch(ix.onward.data() + (m ^ 1));
      }
      const int next = pnt[m].fl ? m : -1;
      ix.hint = next >= 0 && (next ^ 1) < pn ? next ^ 1 : -1;
      FetchAlongMates(ix, pnt);
      return next;
    }
  }
  // When the place is named by the entry the chain arrived by, that entry
  // is walked and the answer is the next one of its place; when a lower
  // entry names it, the answer is that one. Fetched now, it comes in while
  // the bucket is read. A first below the entry itself is the name of its
  // place (a place's first is never below its name).
  if (ix.hint >= 0 && ix.hint < pn) {
    const PntIndex::Links& arrived = ix.links[ix.hint];
    const bool named = arrived.first >= 0 && arrived.first < ix.hint;
    const int n = named ? arrived.first : arrived.next;
    if (n >= 0) {
      if (named) __builtin_prefetch(&ix.links[n]);
      __builtin_prefetch(pnt.data() + n);
      if ((n ^ 1) < pn) __builtin_prefetch(pnt.data() + (n ^ 1));
    }
  }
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
        // A place's first entry is nearly always the one that names it, and
        // the step goes on at its element's other end: their reads overlap
        // the read of the place's links instead of waiting for it.
        __builtin_prefetch(pnt.data() + *link);
        if ((*link ^ 1) < pn) __builtin_prefetch(pnt.data() + (*link ^ 1));
        PntIndex::Links& place = ix.links[*link];
        ++ix.looked;
        if (place.tag != tag) {
          link = &place.after;
          continue;
        }
        if (place.first < -1) {
          PntIndex::Crowd& c = ix.crowds[-2 - place.first];
          ++ix.looked;
          if (SameAttributes(pnt[*link], chain)) {
            int found = best < 0 ? kNone : best;
            SearchCrowd(ix, pnt, c, 1, 0, c.places, x, y, found);
            if (found != kNone) best = found;
          }
          if (ix.crowdLeast[c.node + 1] == kNone) {
            *link = place.after;
          } else {
            link = &place.after;
          }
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
  // The next search starts from the other end of the element found, whose
  // entry often names the place it looks at there.
  ix.hint = best >= 0 && (best ^ 1) < pn ? best ^ 1 : -1;
  ix.ahead = -1;
  if (ix.hint >= 0) __builtin_prefetch(&ix.links[ix.hint]);
  return best;
}
