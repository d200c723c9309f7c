// Distances from a point to the pieces of a traced chain (lines, circular
// and elliptic arcs) and the nearest points on them: the one home of these
// measures, for the bisector's trace, the piece index and the renderer's
// deviation measure alike. A distance is the same number however it is
// asked for: PieceDistance and NearestOnPiece give the same bits.
#pragma once

#include <cstddef>
#include <vector>

#include "tool/ChainPiece.h"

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

// The same distance, and in t the parametric angle of a nearest point
// (exactly t0 or t0 + sweep where an end is nearest).
double EllipseArcNearest(double a, double b, double t0, double sweep, double p, double q,
                         double& t);

// Distance from (x, y) to the segment from (x1, y1) to (x2, y2): a line
// piece's PieceDistance.
double SegmentDistance(double x1, double y1, double x2, double y2, double x, double y);

// Distance from (x, y) to one piece.
double PieceDistance(const ChainPiece& c, double x, double y);

// Where on a piece its point nearest to a query lies.
struct PiecePoint {
  double dist = 0.0;  // the distance, PieceDistance's bits
  double x = 0.0;     // the nearest point
  double y = 0.0;
  double t = 0.0;  // a line: the share of the way from (x1, y1); an arc: the parametric angle
  enum At : unsigned char { Inside, Start, End } at = Inside;  // an end in the chain's order
};
PiecePoint NearestOnPiece(const ChainPiece& c, double x, double y);

// Distance from (x, y) to the nearest of the pieces (a plain scan).
double ChainDistance(const std::vector<ChainPiece>& chain, double x, double y);

// A nearest point on a whole chain: the piece it lies on (the first of
// equally near ones in chain order) and where on it. piece is the chain's
// size when the chain is empty or no distance is a number.
struct ChainPoint {
  std::size_t piece = 0;
  PiecePoint on;
};
// By a plain scan over every piece; PieceIndex::Nearest gives the same
// distance through its tree.
ChainPoint NearestOnChain(const std::vector<ChainPiece>& chain, double x, double y);
