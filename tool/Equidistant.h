// The equidistant center line: each vertex of the center line moved along
// its rung (the segment from a division point of curve 1 to the paired one
// of curve 2) to the point equally far from both traced chains.
#pragma once

#include <string>
#include <vector>

#include "tool/EndpointTable.h"

class TJGdata;

// One element of a traced chain, as far as the trace went along it.
struct ChainPiece {
  bool arc = false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // line: from, to
  double cx = 0.0, cy = 0.0;                      // arc: centre
  double a = 0.0, b = 0.0;                        // arc: semi-axes along its own x and y, both > 0
  double cosK = 1.0, sinK = 0.0;                  // arc: its tilt
  double sx = 1.0, sy = 1.0;     // arc: -1 where the element's radius mirrors an axis
  double t0 = 0.0, sweep = 0.0;  // arc: parametric angle where it begins, sweep (radians)
  double minx = 0.0, miny = 0.0, maxx = 0.0, maxy = 0.0;  // a box around it
};

// The pieces of the chain entered at `entries` in order (entries of the
// endpoint table), the first one from (sx, sy), the start snapped onto it;
// every later one whole.
std::vector<ChainPiece> ChainPieces(const std::vector<TPntField>& pnt, const TJGdata& jg,
                                    const std::vector<int>& entries, double sx, double sy);

// Piece k of that chain, as ChainPieces builds it.
ChainPiece PieceOf(const std::vector<TPntField>& pnt, const TJGdata& jg,
                   const std::vector<int>& entries, std::size_t k, double sx, double sy);

// A curve as traced, before its pieces are built: the entries of the
// endpoint table in chain order and the start snapped onto the first one.
struct TracedChain {
  std::vector<int> entries;
  double sx = 0.0, sy = 0.0;
};

// The endpoint table of jg and both curves traced on it, as TraceCurves
// traces them (a curve without a start has no entries).
void TraceChains(const TJGdata& jg, std::vector<TPntField>& pnt, TracedChain& chain1,
                 TracedChain& chain2);

// Both curves as the tool traces them from the selection's indicated points
// 1 and 2 on fresh flags: for measuring an answer against its selection.
void TraceCurves(const TJGdata& jg, std::vector<ChainPiece>& curve1,
                 std::vector<ChainPiece>& curve2);

// The cube root of x, from basic operations only, so that every platform
// gives the same bits (within an ulp or two of the exact root).
double CubeRoot(double x);

// Whether (P, Q), both above 0, lies inside the evolute of the ellipse with
// semi-axes a and b (or within a hair of it): only there do the ellipse's
// normals through it meet the ellipse four times rather than twice.
bool InsideEvolute(double a, double b, double P, double Q);

// Distance from (p, q) to the arc of the ellipse (a cos t, b sin t), a and b
// above 0, t from t0 counter-clockwise through sweep radians (0 to 2 pi).
double EllipseArcDistance(double a, double b, double t0, double sweep, double p, double q);

// Distance from (x, y) to the segment from (x1, y1) to (x2, y2): a line
// piece's PieceDistance.
double SegmentDistance(double x1, double y1, double x2, double y2, double x, double y);

// Distance from (x, y) to one piece.
double PieceDistance(const ChainPiece& c, double x, double y);

// Distance from (x, y) to the nearest of the pieces (a plain scan).
double ChainDistance(const std::vector<ChainPiece>& chain, double x, double y);

// For each rung i from on1[i] to on2[i], the point on it equally far from
// curve 1 and curve 2 (to 1e-12 of the rung's length); among several, the
// one nearest the rung's midpoint. A rung of no length, or one along which
// the difference of the distances never changes sign, keeps its midpoint.
std::vector<TPntField2> EquidistantVertices(const std::vector<ChainPiece>& curve1,
                                            const std::vector<ChainPiece>& curve2,
                                            const std::vector<TPntField2>& on1,
                                            const std::vector<TPntField2>& on2);

// Whether the options file beside the executable, centerline.ini, turns the
// equidistant line on (key equidistant in section [centerline], not 0).
// Without the file, the section or the key, it stays off.
bool EquidistantOptionOn(const std::u16string& exeFullName);
