// The pieces of one traced chain in a tree of boxes: the nearest piece to a
// point, and the pieces near a segment, without measuring every piece. The
// bisector's trace and the renderer's deviation measure both ask it.
//
// The tree is packed: the pieces sorted along a Z-order curve of their
// boxes' centres (a radix sort, linear), runs of kLeaf neighbours as the
// leaves, pairs of neighbouring nodes as the parents. A build is linear, and
// the pieces of a leaf lie together in memory. A line is kept as its two
// ends (40 bytes instead of a whole ChainPiece), in the tree's order; an arc
// as its place in a list of its own. Pieces whose box is not finite are
// measured for every query.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tool/ChainPiece.h"
#include "tool/PieceDistance.h"

class PieceIndex {
 public:
  PieceIndex() = default;
  explicit PieceIndex(const std::vector<ChainPiece>& chain);

  // Where the last answer lay. Consecutive queries near each other start
  // from it: its leaf gives a tight bound at once and the search climbs from
  // there, passing over almost everything else. -1: start from the root.
  struct Hint {
    int at = -1;
  };

  // ChainDistance's answer, to the bit: a subtree is passed over only when
  // its box lies farther than the best distance found plus a margin far
  // wider than the distances' rounding.
  double Distance(double x, double y, Hint& hint) const;

  // NearestOnChain's answer: the same distance, the nearest point and the
  // piece it lies on (the lowest place in the chain among equally near
  // ones). piece is the chain's size when no distance is a number.
  ChainPoint Nearest(double x, double y, Hint& hint) const;

  // Calls f(k) for the place k in the chain of every piece whose box comes
  // within r of the segment from (x1, y1) to (x2, y2) (each once, in no
  // particular order; a piece without a finite box always), until f
  // returns false.
  template <class F>
  void ForEachNear(double x1, double y1, double x2, double y2, double r, F f) const;

  std::size_t Size() const { return size_; }
  // Work done: pieces measured or handed out by the queries so far.
  std::uint64_t Work() const { return work_; }

 private:
  struct Piece {
    double x1, y1, x2, y2;  // a line's ends
    int arc;                // the arc's place in arcs, -1 for a line
    int chain;              // its place in the chain
  };
  struct Node {
    double minx, miny, maxx, maxy;
    int lo, hi;       // its pieces, pieces[lo, hi)
    int left = -1;    // children, -1 for a leaf
    int right = -1;   // -1 when it has one child only
    int parent = -1;  // -1 for the root
  };
  static constexpr int kLeaf = 8;

  double Measure(const Piece& p, double x, double y) const;
  bool NearerBox(const Node& n, double x, double y, double best) const;
  template <class Visit>
  void Search(double x, double y, Hint& hint, Visit visit) const;
  bool Reaches(const Piece& p, double lox, double loy, double hix, double hiy) const;

  std::vector<ChainPiece> arcs_;
  std::vector<Piece> pieces_, loose_;
  std::vector<Node> nodes_;  // leaves first, the root last
  std::size_t size_ = 0;
  mutable std::uint64_t work_ = 0;
};

template <class F>
void PieceIndex::ForEachNear(double x1, double y1, double x2, double y2, double r, F f) const {
  const double lox = std::min(x1, x2) - r, hix = std::max(x1, x2) + r;
  const double loy = std::min(y1, y2) - r, hiy = std::max(y1, y2) + r;
  for (const Piece& p : loose_) {
    ++work_;
    if (!f(p.chain)) return;
  }
  if (nodes_.empty()) return;
  // Boxes that miss the segment's box widened by r hold nothing near it; a
  // query that is not a number reaches nothing.
  auto meets = [&](const Node& n) {
    return n.maxx >= lox && n.minx <= hix && n.maxy >= loy && n.miny <= hiy;
  };
  int stack[64];
  int top = 0;
  stack[top++] = static_cast<int>(nodes_.size()) - 1;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (!meets(n)) continue;
    if (n.left < 0) {
      for (int i = n.lo; i < n.hi; ++i) {
        if (!Reaches(pieces_[i], lox, loy, hix, hiy)) continue;
        ++work_;
        if (!f(pieces_[i].chain)) return;
      }
      continue;
    }
    if (n.right >= 0) stack[top++] = n.right;
    stack[top++] = n.left;
  }
}
