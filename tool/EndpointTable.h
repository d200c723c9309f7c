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

// The entries by coordinates: a hash of grid cells far wider than 1e-10, so
// that everything within 1e-10 of a point lies in the point's cell or a
// neighbour. Each bucket lists its entries in ascending order, so the first
// one that qualifies is the lowest. Built once for a table; it does not
// depend on the flags.
struct PntIndex {
  std::vector<int> head;   // per bucket: its lowest entry, -1 when empty
  std::vector<int> next;   // per entry: the next higher entry of its bucket, or -1
  std::uint64_t mask = 0;  // bucket count less 1
};

void BuildPntIndex(PntIndex& ix, const std::vector<TPntField>& pnt, int pn);

// FindNextScan's answer through the index; the plain scan when the index is
// empty or (x, y) lies outside the grid.
int FindNext(const PntIndex& ix, const std::vector<TPntField>& pnt, int pn, const TPntField& chain,
             double x, double y);
