// The endpoint table of the center-line tool: its entries, the choice of a
// curve's start and the search for the entry a chain continues with. The
// search runs through an index by coordinates; the plain scan over the whole
// table gives the same answers and serves where the index cannot.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/LargeMemory.h"

// One entry of the endpoint table: 40 bytes, the small fields after the
// ints, so that the table's passes and a step's reads touch fewer lines.
struct TPntField {
  double x = 0.0;
  double y = 0.0;
  int n = 0;  // index in EntLine or EntArc
  int lgrp = 0;
  int lay = 0;
  int col = 0;
  int ltp = 0;
  std::int8_t t1 = 0;  // 0 line, 1 arc
  std::int8_t t2 = 0;  // 0 the element's first end, 1 its second end
  bool fl = false;     // available: not yet walked by a curve
};
static_assert(sizeof(TPntField) == 40);

// One division point.
struct TPntField2 {
  double x = 0.0;
  double y = 0.0;
};

// The same double to the bit: a point the table or a walk met before, not
// merely one equal to it (0 and -0 told apart).
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The available entry nearest to (x, y); among equal distances the lowest
// index. -1 when none is available.
int ChooseStart(const std::vector<TPntField>& pnt, int pn, double x, double y);

// The lowest available entry with the chain's layer group, layer, colour and
// line type whose x and y each lie within 1e-10 of (x, y); -1 when there is
// none. Scans the whole table.
int FindNextScan(const std::vector<TPntField>& pnt, int pn, const TPntField& chain, double x,
                 double y);

// The allocator of the index's per-entry arrays, which the build writes
// whole before anything reads them: a resize leaves the elements unwritten,
// so that each fresh page is written once, by the build.
template <class T>
struct BuiltWhole : plat::LargeAllocator<T> {
  BuiltWhole() = default;
  template <class U>
  BuiltWhole(const BuiltWhole<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = BuiltWhole<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
};

// The entries by coordinates, grouped by everything a chain step compares:
// layer group, layer, colour, line type and place. Within 2^19 of the origin
// the place is a grid cell of 2^-30 units, so that everything within 1e-10
// of a point lies in the point's cell or a neighbour. Beyond 2^19 doubles lie
// at least 2^-33 (about 1.16e-10) apart, so within 1e-10 is equality there
// and the place of such a coordinate is its exact value. NaN and infinite
// coordinates join nothing and stay out.
//
// A bucket, chosen by a hash of a cell and attributes, lists its places
// (entries with equal attributes and equal coordinates), and a place its
// entries in ascending order, so a place's first available entry is its
// lowest. Buckets are not told apart by their keys: a search checks every
// place it looks at as the plain scan does, so cells sharing a bucket cost
// looks but never change an answer. A search unlinks the walked entries it
// passes and the places it finds empty; flags only go from available to
// walked in between, so an entry once unlinked is never wanted again until
// the flags are reset, and ResetPntIndex has the index built afresh on its
// next use.
//
// A key of more than a few places (distinct points crowded into one cell)
// has a crowd in its bucket in place of its places: the places in a tree of
// boxes (split at the median of the wider side, a few places a leaf), each
// node holding the lowest entry below it, so that a search passes whole
// subtrees outside its box or above the entry it holds, and takes a subtree
// wholly inside its box from its node (the root from the crowd's entries in
// ascending order, past those walked). In the bucket's list the crowd's mark
// is the lowest entry of its first place, whose first holds -2 - the crowd.
// The build finds crowds where it passes many places of a bucket without
// finding its entry's place: it sorts such a bucket at the end.
struct PntIndex {
  std::vector<int, plat::LargeAllocator<int>> head;  // per bucket: its first place left, or -1
  // Per entry. A place is named by its lowest entry, whose first, after and
  // tag hold the place's links and key; beside next, so that a step that
  // reads a place named by the entry it just walked finds the next entry in
  // the same line.
  struct Links {
    int next;   // the next higher entry of its place, or -1
    int first;  // the place's first entry not yet unlinked, or -1
    // The next place of its bucket, or -1; in a crowd, but for its mark,
    // the position of its place among the crowd's places.
    int after;
    // Low bits of the hash of the place's cell and attributes: places of
    // other keys in the bucket are passed without reading their entries.
    std::uint32_t tag;
  };
  std::vector<Links, BuiltWhole<Links>> links;
  // Per entry: the other entry of its place when the place holds exactly
  // two entries and no other place of its attributes shares its cell (or
  // its exact values); -1 otherwise, and -2 on a place's name while the
  // build has it ruled out. A step that arrives by one of the two finds its
  // answer here without reading the bucket.
  std::vector<int, BuiltWhole<int>> mate;
  // Per entry h, for the steps by mates: mate[h] again, and where a chain
  // arriving by h arrives two steps on if both steps go by mates
  // (mate[mate[h] ^ 1] ^ 1), or -1. Side by side, so that a step reads one
  // line for both; empty when the build made no mate. Only the fetches
  // ahead follow twoOn: one read waited for every two steps instead of
  // every step.
  struct Onward {
    int mate;
    int twoOn;
  };
  std::vector<Onward, BuiltWhole<Onward>> onward;
  struct CrowdPlace {
    double x = 0.0, y = 0.0;
    int first = -1;  // the place's first entry not yet unlinked, or -1
  };
  struct CrowdNode {
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;  // the box of its places
  };
  struct Crowd {
    int place = 0;    // its places from crowdPlaces[place]
    int places = 0;   // how many
    int node = 0;     // its tree from crowdNodes[node], the root at node + 1
    int mark = -1;    // the entry that stands for it in its bucket's list
    int markAt = 0;   // the position of the mark's place
    int order = 0;    // its entries in ascending order from crowdOrder[order]
    int entries = 0;  // how many
    int passed = 0;   // how many of them, from the lowest, are known walked
  };
  // Large arrays on a crowded table: on huge pages where the system has them.
  std::vector<CrowdPlace, plat::LargeAllocator<CrowdPlace>> crowdPlaces;
  std::vector<CrowdNode, plat::LargeAllocator<CrowdNode>> crowdNodes;
  // Per node, apart from the boxes so that mending walks a small array: no
  // available entry below it is lower; an entry already walked until a
  // search passes it.
  std::vector<int, plat::LargeAllocator<int>> crowdLeast;
  // Per crowd, its entries in ascending order: a search whose box holds the
  // whole crowd wants its lowest available entry, and finds it past the
  // walked ones it passed before.
  std::vector<int, plat::LargeAllocator<int>> crowdOrder;
  std::vector<Crowd> crowds;
  int shift = 64;         // a hash's bucket is its top bits
  bool unlinked = false;  // a search has unlinked an entry since the build
  bool stale = false;     // flags were reset after that: build again before use
  // The entry that probably names the place the next search looks at: the
  // other end of the element the last one found.
  int hint = -1;
  // Fetching ahead along the mates: an entry the chain arrives by `lead`
  // steps after the hint if every step goes on by a mate, its mate asked
  // for. Only fetches follow it; -1 when there is none.
  int ahead = -1;
  int lead = 0;
  // Work done: places and entries looked at by builds and searches.
  std::uint64_t looked = 0;
};

void BuildPntIndex(PntIndex& ix, const std::vector<TPntField>& pnt, int pn);

// To be called whenever flags go from walked back to available.
void ResetPntIndex(PntIndex& ix);

// FindNextScan's answer through the index; the plain scan when the index was
// not built for this table.
int FindNext(PntIndex& ix, const std::vector<TPntField>& pnt, int pn, const TPntField& chain,
             double x, double y);
