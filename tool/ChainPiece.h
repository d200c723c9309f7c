// One element of a traced chain as a shape of its own, for measuring
// distances to the chain: a line from where the chain enters it to where it
// leaves it, or the part of an (elliptic) arc the chain runs along.
#pragma once

#include <cstddef>
#include <vector>

#include "tool/EndpointTable.h"

class TJGdata;

struct ChainPiece {
  bool arc = false;
  // Where the chain enters the piece and where it leaves it: a line's ends,
  // an arc's ends in the chain's order.
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  double cx = 0.0, cy = 0.0;      // arc: centre
  double a = 0.0, b = 0.0;        // arc: semi-axes along its own x and y, both > 0
  double cosK = 1.0, sinK = 0.0;  // arc: its tilt
  double sx = 1.0, sy = 1.0;      // arc: -1 where the element's radius mirrors an axis
  double t0 = 0.0, sweep = 0.0;   // arc: parametric angle where it begins, sweep (radians)
  // arc: the chain runs it clockwise, from t0 + sweep back to t0 (it was
  // entered at its end).
  bool reversed = false;
  double minx = 0.0, miny = 0.0, maxx = 0.0, maxy = 0.0;  // a box around it
};

// The point of an arc piece at parametric angle t.
void ArcPoint(const ChainPiece& c, double t, double& x, double& y);

// The pieces of the chain entered at `entries` in order (entries of the
// endpoint table), the first one from (sx, sy), the start snapped onto it;
// every later one whole.
std::vector<ChainPiece> ChainPieces(const std::vector<TPntField>& pnt, const TJGdata& jg,
                                    const std::vector<int>& entries, double sx, double sy);

// Piece k of that chain, as ChainPieces builds it.
ChainPiece PieceOf(const std::vector<TPntField>& pnt, const TJGdata& jg,
                   const std::vector<int>& entries, std::size_t k, double sx, double sy);
