// The pieces of one chain in a packed tree of boxes.
#include "tool/PieceIndex.h"

#include <cmath>
#include <limits>

#include "helpers/ZOrder.h"
#include "platform/LargeMemory.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool FiniteBox(const ChainPiece& c) {
  return std::isfinite(c.minx) && std::isfinite(c.miny) && std::isfinite(c.maxx) &&
         std::isfinite(c.maxy);
}

// v's place between lo and hi (lo <= v <= hi, all finite) as a 32-bit
// number; halved first so that no difference overflows.
std::uint64_t Quantise(double v, double lo, double hi) {
  const double span = hi * 0.5 - lo * 0.5;
  if (!(span > 0)) return 0;
  const double t = std::clamp((v * 0.5 - lo * 0.5) / span, 0.0, 1.0);
  return static_cast<std::uint64_t>(t * 4294967295.0);
}

// Least significant digit first, 16 bits a pass; stable, so that equal keys
// keep the chain's order.
void RadixSort(std::vector<std::uint64_t>& key, std::vector<int>& order) {
  const std::size_t n = key.size();
  std::vector<std::uint64_t> key2(n);
  std::vector<int> order2(n);
  std::vector<std::size_t> count(1 << 16);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (std::size_t k = 0; k < n; ++k) ++count[(key[k] >> shift) & 0xFFFF];
    if (count[(key[0] >> shift) & 0xFFFF] == n) continue;  // one digit throughout
    std::size_t sum = 0;
    for (std::size_t& c : count) {
      const std::size_t here = c;
      c = sum;
      sum += here;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t to = count[(key[k] >> shift) & 0xFFFF]++;
      key2[to] = key[k];
      order2[to] = order[k];
    }
    key.swap(key2);
    order.swap(order2);
  }
}

}  // namespace

PieceIndex::PieceIndex(const std::vector<ChainPiece>& chain) : size_(chain.size()) {
  // The finite pieces' places in the chain and their keys on the Z-order
  // curve of their boxes' centres.
  std::vector<int> order;
  std::vector<double> cx, cy;
  order.reserve(chain.size());
  cx.reserve(chain.size());
  cy.reserve(chain.size());
  auto centre = [](double a, double b) { return a * 0.5 + b * 0.5; };
  double lox = kInf, loy = kInf, hix = -kInf, hiy = -kInf;
  std::vector<int> arcAt(chain.size(), -1);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const ChainPiece& c = chain[k];
    if (c.arc) {
      arcAt[k] = static_cast<int>(arcs_.size());
      arcs_.push_back(c);
    }
    if (!FiniteBox(c)) {
      loose_.push_back({c.x1, c.y1, c.x2, c.y2, arcAt[k], static_cast<int>(k)});
      continue;
    }
    const double x = centre(c.minx, c.maxx), y = centre(c.miny, c.maxy);
    order.push_back(static_cast<int>(k));
    cx.push_back(x);
    cy.push_back(y);
    lox = std::min(lox, x);
    hix = std::max(hix, x);
    loy = std::min(loy, y);
    hiy = std::max(hiy, y);
  }
  const int n = static_cast<int>(order.size());
  if (n == 0) return;
  std::vector<std::uint64_t> key(n);
  for (int k = 0; k < n; ++k) {
    key[k] = SpreadBits(Quantise(cx[k], lox, hix)) | SpreadBits(Quantise(cy[k], loy, hiy)) << 1;
  }
  std::vector<double>().swap(cx);
  std::vector<double>().swap(cy);
  RadixSort(key, order);
  pieces_.reserve(n);
  plat::AdviseLarge(pieces_.data(), pieces_.capacity() * sizeof(Piece));
  for (int k : order) {
    const ChainPiece& c = chain[static_cast<std::size_t>(k)];
    pieces_.push_back({c.x1, c.y1, c.x2, c.y2, arcAt[static_cast<std::size_t>(k)], k});
  }

  // The leaves, then each level's neighbours paired up to the root.
  nodes_.reserve(2 * (n / kLeaf + 1) + 64);
  for (int lo = 0; lo < n; lo += kLeaf) {
    Node leaf{kInf, kInf, -kInf, -kInf, lo, std::min(n, lo + kLeaf)};
    for (int i = leaf.lo; i < leaf.hi; ++i) {
      const ChainPiece& c = chain[static_cast<std::size_t>(pieces_[i].chain)];
      leaf.minx = std::min(leaf.minx, c.minx);
      leaf.miny = std::min(leaf.miny, c.miny);
      leaf.maxx = std::max(leaf.maxx, c.maxx);
      leaf.maxy = std::max(leaf.maxy, c.maxy);
    }
    nodes_.push_back(leaf);
  }
  int first = 0, last = static_cast<int>(nodes_.size());  // the level below
  while (last - first > 1) {
    for (int a = first; a < last; a += 2) {
      const int up = static_cast<int>(nodes_.size());
      Node p = nodes_[a];
      p.left = a;
      // The copy holds a's own children: a parent of one child has none on
      // the right, or the search would measure that grandchild twice.
      p.right = -1;
      p.parent = -1;
      nodes_[a].parent = up;
      if (a + 1 < last) {
        const Node& b = nodes_[a + 1];
        p.minx = std::min(p.minx, b.minx);
        p.miny = std::min(p.miny, b.miny);
        p.maxx = std::max(p.maxx, b.maxx);
        p.maxy = std::max(p.maxy, b.maxy);
        p.hi = b.hi;
        p.right = a + 1;
        nodes_[a + 1].parent = up;
      }
      nodes_.push_back(p);
    }
    first = last;
    last = static_cast<int>(nodes_.size());
  }
}

double PieceIndex::Measure(const Piece& p, double x, double y) const {
  ++work_;
  return p.arc < 0 ? SegmentDistance(p.x1, p.y1, p.x2, p.y2, x, y)
                   : PieceDistance(arcs_[static_cast<std::size_t>(p.arc)], x, y);
}

bool PieceIndex::Reaches(const Piece& p, double lox, double loy, double hix, double hiy) const {
  if (p.arc >= 0) {
    const ChainPiece& c = arcs_[static_cast<std::size_t>(p.arc)];
    return c.maxx >= lox && c.minx <= hix && c.maxy >= loy && c.miny <= hiy;
  }
  return std::max(p.x1, p.x2) >= lox && std::min(p.x1, p.x2) <= hix &&
         std::max(p.y1, p.y2) >= loy && std::min(p.y1, p.y2) <= hiy;
}

// Whether the node's box may hold a piece no farther than best: its box
// lies within best plus the margin. A distance is computed to within a few
// units in the last place of the coordinates involved (an arc's own extent
// is in its padded box), far below a billionth of them; a wider margin only
// measures more leaves, the more so the farther the chains lie from the
// origin.
bool PieceIndex::NearerBox(const Node& n, double x, double y, double best) const {
  const double dx = std::max({n.minx - x, 0.0, x - n.maxx});
  const double dy = std::max({n.miny - y, 0.0, y - n.maxy});
  return !(std::sqrt(dx * dx + dy * dy) > best + 1e-9 * (best + std::fabs(x) + std::fabs(y)));
}

// Measures, through visit(i, best) (which may lower best), every piece that
// may be nearest to (x, y): the hint's leaf first, then the sibling of every
// node on its way up to the root, which together hold every other piece.
// Along a chain the leaf's bound passes over the siblings at once.
template <class Visit>
void PieceIndex::Search(double x, double y, Hint& hint, Visit visit) const {
  double best = kInf;
  for (const Piece& p : loose_) visit(p, -1, best);
  if (nodes_.empty()) return;
  auto leaf = [&](const Node& n) {
    for (int i = n.lo; i < n.hi; ++i) visit(pieces_[i], i, best);
  };
  // Each level halves the nodes, so the depth stays below 32 and the stack
  // holds at most one waiting sibling per level.
  int stack[64];
  auto search = [&](int from) {
    int top = 0;
    stack[top++] = from;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!NearerBox(n, x, y, best)) continue;
      if (n.left < 0) {
        leaf(n);
        continue;
      }
      if (n.right < 0) {
        stack[top++] = n.left;
        continue;
      }
      // The nearer child first, so that its pieces prune the other's.
      const int a = n.left, b = n.right;
      auto gap = [&](const Node& m) {
        const double dx = std::max({m.minx - x, 0.0, x - m.maxx});
        const double dy = std::max({m.miny - y, 0.0, y - m.maxy});
        return dx * dx + dy * dy;
      };
      const bool aFirst = gap(nodes_[a]) <= gap(nodes_[b]);
      stack[top++] = aFirst ? b : a;
      stack[top++] = aFirst ? a : b;
    }
  };
  if (hint.at < 0 || hint.at >= static_cast<int>(pieces_.size())) {
    search(static_cast<int>(nodes_.size()) - 1);
    return;
  }
  int k = hint.at / kLeaf;
  leaf(nodes_[k]);
  for (int up = nodes_[k].parent; up >= 0; k = up, up = nodes_[up].parent) {
    const Node& p = nodes_[up];
    const int sibling = p.left == k ? p.right : p.left;
    if (sibling >= 0) search(sibling);
  }
}

double PieceIndex::Distance(double x, double y, Hint& hint) const {
  // A coordinate that is not finite makes every piece's distance infinite or
  // NaN (the difference of that coordinate and a piece's is never finite),
  // and the plain scan's minimum ignores NaN: it stays at its start.
  if (!std::isfinite(x) || !std::isfinite(y)) return kInf;
  double out = kInf;
  Search(x, y, hint, [&](const Piece& p, int i, double& best) {
    const double d = Measure(p, x, y);
    if (d < best) {
      best = d;
      out = d;
      if (i >= 0) hint.at = i;
    }
  });
  return out;
}

ChainPoint PieceIndex::Nearest(double x, double y, Hint& hint) const {
  ChainPoint r;
  r.piece = size_;
  r.on.dist = kInf;
  if (!std::isfinite(x) || !std::isfinite(y)) return r;
  const Piece* at = nullptr;
  Search(x, y, hint, [&](const Piece& p, int i, double& best) {
    const double d = Measure(p, x, y);
    if (d < best || (d == best && at && p.chain < at->chain)) {
      best = d;
      at = &p;
      if (i >= 0) hint.at = i;
    }
  });
  if (!at) return r;
  r.piece = static_cast<std::size_t>(at->chain);
  if (at->arc >= 0) {
    r.on = NearestOnPiece(arcs_[static_cast<std::size_t>(at->arc)], x, y);
  } else {
    ChainPiece line;
    line.x1 = at->x1;
    line.y1 = at->y1;
    line.x2 = at->x2;
    line.y2 = at->y2;
    r.on = NearestOnPiece(line, x, y);
  }
  return r;
}
