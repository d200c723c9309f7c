// The endpoint table of the center-line tool: its entries, the choice of a
// curve's start and the search for the entry a chain continues with. The
// search runs through an index by coordinates; the plain scan over the whole
// table gives the same answers and serves where the index cannot.
#pragma once

#include <cstdint>
#include <vector>

// One entry of the endpoint table.
struct TPntField {
  double x = 0.0;
  double y = 0.0;
  int t1 = 0;  // 0 line, 1 arc
  int t2 = 0;  // 0 the element's first end, 1 its second end
  int n = 0;   // index in EntLine or EntArc
  int lgrp = 0;
  int lay = 0;
  int col = 0;
  int ltp = 0;
  bool fl = false;  // available: not yet walked by a curve
};

// One division point.
struct TPntField2 {
  double x = 0.0;
  double y = 0.0;
};

// The available entry nearest to (x, y); among equal distances the lowest
// index. -1 when none is available.
int ChooseStart(const std::vector<TPntField>& pnt, int pn, double x, double y);

// The lowest available entry with the chain's layer group, layer, colour and
// line type whose x and y each lie within 1e-10 of (x, y); -1 when there is
// none. Scans the whole table.
int FindNextScan(const std::vector<TPntField>& pnt, int pn, const TPntField& chain, double x,
                 double y);

// The entries by coordinates, grouped by everything a chain step compares:
// layer group, layer, colour, line type and place. Within 2^19 of the origin
// the place is a grid cell of 2^-30 units, so that everything within 1e-10
// of a point lies in the point's cell or a neighbour. Beyond 2^19 doubles lie
// at least 2^-33 (about 1.16e-10) apart, so within 1e-10 is equality there
// and the place of such a coordinate is its exact value. NaN and infinite
// coordinates join nothing and stay out.
//
// A cell lists its places (entries with equal coordinates), and a place its
// entries in ascending order, so a place's first available entry is its
// lowest. A search unlinks the walked entries it passes and the places it
// finds empty; flags only go from available to walked in between, so an
// entry once unlinked is never wanted again until the flags are reset, and
// ResetPntIndex has the index built afresh on its next use.
struct PntIndex {
  struct Slot {
    std::uint32_t hash = 0;
    int rep = -1;   // an entry of the cell, -1 when the slot is empty
    int head = -1;  // the cell's first place not yet unlinked, -1 when none is left
  };
  std::vector<Slot> slots;  // open addressing, at most half full
  // A place is named by its lowest entry.
  std::vector<int> next;  // per entry: the next higher entry of its place, or -1
  struct PlaceLinks {
    int first = -1;  // the place's first entry not yet unlinked, or -1
    int after = -1;  // the next place of its cell, or -1
  };
  std::vector<PlaceLinks> places;
  int groups = 0;
  bool unlinked = false;  // a search has unlinked an entry since the build
  bool stale = false;     // flags were reset after that: build again before use
  // Work done: slots, places and entries looked at by builds and searches.
  std::uint64_t looked = 0;
};

void BuildPntIndex(PntIndex& ix, const std::vector<TPntField>& pnt, int pn);

// To be called whenever flags go from walked back to available.
void ResetPntIndex(PntIndex& ix);

// FindNextScan's answer through the index; the plain scan when the index was
// not built for this table.
int FindNext(PntIndex& ix, const std::vector<TPntField>& pnt, int pn, const TPntField& chain,
             double x, double y);
